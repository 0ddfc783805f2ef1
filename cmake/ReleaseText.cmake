# Writes the viewer's text of one archive from show/zelvane.txt.in. A line
# that starts with a tag is kept, without it, only in some texts: {windows}
# and {linux} in that archive's, {source} and {video} when that address is
# set, {address} when either is. @NAME@ is replaced as configure_file does;
# @ZELVANE_NOTICES@ becomes the licence notices of what the archive's player
# links, each taken from a Debian copyright file by copyright_notice.awk.
#   cmake -DSETTINGS=FILE -DPLATFORM=windows|linux -DOUTPUT=FILE -P ReleaseText.cmake
# SETTINGS (written by cmake/Release.cmake) sets TEMPLATE, the ZELVANE_...
# values the text names, and ZELVANE_NOTICES_<PLATFORM>: one entry a notice,
# "what|copyright file|Files pattern|licence" (the licence only to choose one
# of several the paragraph offers).
cmake_minimum_required(VERSION 3.25)
include(${SETTINGS})
string(TOUPPER ${PLATFORM} platform)

set(notices "")
foreach(entry IN LISTS ZELVANE_NOTICES_${platform})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 what)
  list(GET parts 1 copyright)
  list(GET parts 2 files)
  list(GET parts 3 licence)
  if(NOT EXISTS ${copyright})
    message(FATAL_ERROR "release text: ${copyright} is missing; its package gives the notice of ${what}")
  endif()
  execute_process(COMMAND awk -v files=${files} -v license=${licence} -f ${CMAKE_CURRENT_LIST_DIR}/copyright_notice.awk
                          ${copyright}
                  OUTPUT_VARIABLE notice ERROR_VARIABLE why RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "release text: no notice for ${what} in ${copyright}: ${why}")
  endif()
  string(REPLACE "\n" "\n    " notice "    ${notice}")
  string(REGEX REPLACE " +\n" "\n" notice "${notice}")
  string(REGEX REPLACE "\n +$" "\n" notice "${notice}")
  if(NOT notices STREQUAL "")
    string(APPEND notices "\n")
  endif()
  string(APPEND notices "  ${what}:\n\n${notice}")
endforeach()
set(ZELVANE_NOTICES "${notices}")

set(kept ${PLATFORM})
foreach(address SOURCE VIDEO)
  if(NOT ZELVANE_${address}_ADDRESS STREQUAL "")
    string(TOLOWER ${address} tag)
    list(APPEND kept ${tag} address)
  endif()
endforeach()

# Line by line, with the text's own semicolons kept out of CMake's lists.
file(READ ${TEMPLATE} template)
string(ASCII 31 semicolon)
string(REPLACE ";" "${semicolon}" template "${template}")
string(REGEX REPLACE "\n$" "" template "${template}")
string(REPLACE "\n" ";" lines "${template}")
set(text "")
foreach(line IN LISTS lines)
  if(line MATCHES "^{([a-z]+)}(.*)$")
    if(NOT CMAKE_MATCH_1 IN_LIST kept)
      continue()
    endif()
    set(line "${CMAKE_MATCH_2}")
  endif()
  string(APPEND text "${line}\n")
endforeach()
string(REPLACE "${semicolon}" ";" text "${text}")
string(CONFIGURE "${text}" text @ONLY)

# The zip's text with the line ends of Windows' own viewer.
if(PLATFORM STREQUAL "windows")
  string(REPLACE "\n" "\r\n" text "${text}")
endif()
file(WRITE ${OUTPUT} "${text}")

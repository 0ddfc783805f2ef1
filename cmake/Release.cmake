# The archives a viewer downloads, made by `cmake --build build --target release`:
#   build/release/zelvane-<version>-windows-x86.zip     the i686 player
#   build/release/zelvane-<version>-linux-x86_64.tar.gz  this build's player
# each with data/ and zelvane.txt; the Windows one with the screenshot too.
# CPack packs them, one component per archive; cmake/PackRelease.cmake runs it
# with the commit's time so that the same commit gives the same bytes.

set(ZELVANE_WINDOWS_BUILD ${CMAKE_BINARY_DIR}/mingw-i686
    CACHE PATH "The i686 cross build whose zelvane.exe the Windows archive holds")

# What the Linux player links, each with the Debian package that provides it.
# tests/release checks this list against the built player's ldd and dpkg.
set(ZELVANE_LINUX_LIBRARIES
  libGLX.so.0          libglx0
  libOpenGL.so.0       libopengl0
  libSDL2-2.0.so.0     libsdl2-2.0-0
  libpulse.so.0        libpulse0
  libgtk-3.so.0        libgtk-3-0
  libgobject-2.0.so.0  libglib2.0-0
  libstdc++.so.6       libstdc++6
  libm.so.6            libc6
  libgcc_s.so.1        libgcc-s1
  libc.so.6            libc6)

set(ZELVANE_LINUX_PACKAGES "")
set(ZELVANE_LINUX_LIBRARY_LINES "")
set(libraries ${ZELVANE_LINUX_LIBRARIES})
while(libraries)
  list(POP_FRONT libraries library package)
  string(LENGTH "${library}" width)
  math(EXPR pad "24 - ${width}")
  string(REPEAT " " ${pad} spaces)
  string(APPEND ZELVANE_LINUX_LIBRARY_LINES "    ${library}${spaces}${package}\n")
  list(APPEND ZELVANE_LINUX_PACKAGES ${package})
endwhile()
list(REMOVE_DUPLICATES ZELVANE_LINUX_PACKAGES)
list(APPEND ZELVANE_LINUX_PACKAGES libgl1-mesa-dri)
list(JOIN ZELVANE_LINUX_PACKAGES " " ZELVANE_LINUX_PACKAGES)

# Where viewers find the source and the show's video, named in the text when
# set: -DZELVANE_SOURCE_ADDRESS=https://... at the release's configure.
set(ZELVANE_SOURCE_ADDRESS "" CACHE STRING "Address of the source named in the archives' text (empty: none named)")
set(ZELVANE_VIDEO_ADDRESS "" CACHE STRING "Address of the show's video named in the archives' text (empty: none yet)")

# The licence notices each archive's player needs, one entry a statically
# linked piece: "what|Debian copyright file|Files pattern|licence chosen".
# Linked into zelvane.exe (its link map; docs/release.md): the mingw-w64
# runtime (start-up code and maths under the project's licence, the number
# conversions from gdtoa), winpthreads, stb. Into zelvane: stb only.
set(mingw_copyright /usr/share/doc/mingw-w64-i686-dev/copyright)
set(stb_copyright /usr/share/doc/libstb-dev/copyright)
set(stb_notice "stb_image and stb_vorbis (public domain, or the MIT licence below)|${stb_copyright}|*|Expat")
set(ZELVANE_NOTICES_WINDOWS
  "The mingw-w64 runtime: start-up code, maths and formatted output|${mingw_copyright}|*|"
  "gdtoa, the number conversions of the mingw-w64 runtime|${mingw_copyright}|mingw-w64-crt/gdtoa/*|"
  "winpthreads, the threads of the mingw-w64 runtime|${mingw_copyright}|mingw-w64-libraries/winpthreads/*|"
  "pthread.h of winpthreads|${mingw_copyright}|mingw-w64-libraries/winpthreads/include/pthread.h|"
  "${stb_notice}")
set(ZELVANE_NOTICES_LINUX "${stb_notice}")

# One text per archive, written when the archives are packed
# (cmake/ReleaseText.cmake), since the copyright files come with the cross
# compilers, which the release needs and a build of the player does not.
set(release_text ${CMAKE_BINARY_DIR}/release-text)
set(text_settings ${release_text}/settings.cmake)
set(settings "")
foreach(name TEMPLATE ZELVANE_VERSION ZELVANE_YEAR ZELVANE_SOURCE_ADDRESS ZELVANE_VIDEO_ADDRESS
             ZELVANE_LINUX_LIBRARY_LINES ZELVANE_LINUX_PACKAGES ZELVANE_NOTICES_WINDOWS ZELVANE_NOTICES_LINUX)
  if(name STREQUAL "TEMPLATE")
    set(value ${CMAKE_SOURCE_DIR}/show/zelvane.txt.in)
  else()
    set(value "${${name}}")
  endif()
  string(APPEND settings "set(${name} [==[${value}]==])\n")
endforeach()
# Rewritten only when it changes, so the texts are not written again for nothing.
file(WRITE ${text_settings}.new "${settings}")
configure_file(${text_settings}.new ${text_settings} COPYONLY)
set(text_inputs ${CMAKE_SOURCE_DIR}/show/zelvane.txt.in ${CMAKE_SOURCE_DIR}/cmake/ReleaseText.cmake
                ${CMAKE_SOURCE_DIR}/cmake/copyright_notice.awk ${text_settings})
foreach(copyright ${mingw_copyright} ${stb_copyright})
  if(EXISTS ${copyright})
    list(APPEND text_inputs ${copyright})
  endif()
endforeach()
add_custom_command(
  OUTPUT ${release_text}/windows/zelvane.txt ${release_text}/linux/zelvane.txt
  COMMAND ${CMAKE_COMMAND} -DSETTINGS=${text_settings} -DPLATFORM=windows
          -DOUTPUT=${release_text}/windows/zelvane.txt -P ${CMAKE_SOURCE_DIR}/cmake/ReleaseText.cmake
  COMMAND ${CMAKE_COMMAND} -DSETTINGS=${text_settings} -DPLATFORM=linux
          -DOUTPUT=${release_text}/linux/zelvane.txt -P ${CMAKE_SOURCE_DIR}/cmake/ReleaseText.cmake
  DEPENDS ${text_inputs}
  COMMENT "Writing the archives' texts"
  VERBATIM)
add_custom_target(release_text DEPENDS ${release_text}/windows/zelvane.txt ${release_text}/linux/zelvane.txt)

set(ZELVANE_DATA_FILES music.ogg titlecard.png demoscener.png capitalcity.png education.png democrity.png
                       cutmarker.png endcard.png glimmora.hgm)
list(TRANSFORM ZELVANE_DATA_FILES PREPEND ${CMAKE_BINARY_DIR}/data/ OUTPUT_VARIABLE data_paths)

install(PROGRAMS ${ZELVANE_WINDOWS_BUILD}/zelvane.exe DESTINATION . COMPONENT windows EXCLUDE_FROM_ALL)
install(FILES ${release_text}/windows/zelvane.txt ${CMAKE_SOURCE_DIR}/show/zelvane.png
        DESTINATION . COMPONENT windows EXCLUDE_FROM_ALL)
install(FILES ${data_paths} DESTINATION data COMPONENT windows EXCLUDE_FROM_ALL)

install(TARGETS zelvane RUNTIME DESTINATION . COMPONENT linux EXCLUDE_FROM_ALL)
install(FILES ${release_text}/linux/zelvane.txt DESTINATION . COMPONENT linux EXCLUDE_FROM_ALL)
install(FILES ${data_paths} DESTINATION data COMPONENT linux EXCLUDE_FROM_ALL)

# CPack would otherwise build every target (tests, benchmarks, tools) before
# packing; the release target builds what the archives hold.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_PACKAGE_NAME zelvane)
set(CPACK_PACKAGE_VERSION ${ZELVANE_VERSION})
set(CPACK_PACKAGE_VENDOR "the Zelvane team")
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL windows linux)
set(CPACK_ARCHIVE_WINDOWS_FILE_NAME zelvane-${ZELVANE_VERSION}-windows-x86)
set(CPACK_ARCHIVE_LINUX_FILE_NAME zelvane-${ZELVANE_VERSION}-linux-x86_64)
# The archive unpacks into one folder named like it, player and data/ inside.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/ReleaseStaging.cmake)
set(CPACK_WINDOWS_STRIP i686-w64-mingw32-strip)
include(CPack)

add_custom_target(release
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DBINARY_DIR=${CMAKE_BINARY_DIR}
          -DWINDOWS_BUILD=${ZELVANE_WINDOWS_BUILD} -DVERSION=${ZELVANE_VERSION}
          -P ${CMAKE_SOURCE_DIR}/cmake/PackRelease.cmake
  DEPENDS zelvane show_data release_text
  COMMENT "Packing the release archives into ${CMAKE_BINARY_DIR}/release"
  USES_TERMINAL
  VERBATIM)

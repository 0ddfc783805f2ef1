# A program the build runs to make sources of the player (the shader
# assembler, the Project compiler). In a cross build the target of that name
# is built for the player's system and cannot run here, so its directory, which
# builds on its own, is built a second time for the build machine.
#
#   zelvane_host_tool(<var> <target> <source-dir>)
#
# sets <var> to the program to name in add_custom_command(COMMAND ...) and
# <var>_DEPENDS to what that command must list under DEPENDS, so that it runs
# after the tool is built and again whenever the tool changes.
include_guard(GLOBAL)

function(zelvane_host_tool var target source_dir)
  if(NOT CMAKE_CROSSCOMPILING)
    set(${var} $<TARGET_FILE:${target}> PARENT_SCOPE)
    set(${var}_DEPENDS ${target} PARENT_SCOPE)
    return()
  endif()
  include(ExternalProject)
  set(dir ${CMAKE_BINARY_DIR}/host-${target})
  ExternalProject_Add(host_${target}
    SOURCE_DIR ${source_dir}
    BINARY_DIR ${dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${dir}/${target}
    BUILD_ALWAYS ON)
  set(${var} ${dir}/${target} PARENT_SCOPE)
  # The target orders the build; the file makes a changed tool rerun.
  set(${var}_DEPENDS host_${target} ${dir}/${target} PARENT_SCOPE)
endfunction()

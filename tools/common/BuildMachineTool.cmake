# Shared by the tools that run during the build (tools/project, tools/assembler).
# A cross build makes them a second time for the build machine from their own
# folder alone, so this gives such a folder what the top-level project would:
# the language settings, ZELVANE_ROOT and the command-line helper.
if(CMAKE_CURRENT_SOURCE_DIR STREQUAL CMAKE_SOURCE_DIR)
  set(CMAKE_CXX_STANDARD 20)
  set(CMAKE_CXX_STANDARD_REQUIRED ON)
  set(CMAKE_CXX_EXTENSIONS OFF)
  add_compile_options(-Wall -Wextra)
endif()

get_filename_component(ZELVANE_ROOT ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
if(NOT TARGET zelvane_command_line)
  add_subdirectory(${ZELVANE_ROOT}/tools/common ${CMAKE_BINARY_DIR}/tools-common)
endif()

# The layers of the player, each a library that sees only its own folder and
# the folders of the layers it builds on, so an include that reaches upward
# or sideways fails to compile instead of quietly tying two layers together.
# docs/architecture.md draws them.
#
# A folder's headers are published as build/layers/<folder>/<folder>, a link
# to the source folder; a library puts that directory, not the source root,
# on its include path and hands it on to the libraries that link it.
include_guard(GLOBAL)

function(zelvane_publish_folder target folder)
  set(dir ${CMAKE_BINARY_DIR}/layers/${folder})
  if(NOT EXISTS ${dir}/${folder})
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${dir}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${dir})
endfunction()

# zelvane_layer(<folder> [USES <library>...]): zelvane_<folder> from
# <folder>/*.cpp, linking (and so seeing) only the libraries named.
function(zelvane_layer folder)
  cmake_parse_arguments(LAYER "" "" "USES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX ".*/app/main\\.cpp$")
  add_library(zelvane_${folder} STATIC ${sources})
  zelvane_publish_folder(zelvane_${folder} ${folder})
  target_link_libraries(zelvane_${folder} PUBLIC ${LAYER_USES})
endfunction()

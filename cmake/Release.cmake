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

# One text, with the line ends each system's own viewer expects (the
# library lines are put in as they are, so they bring their own).
set(release_text ${CMAKE_BINARY_DIR}/release-text)
set(library_lines ${ZELVANE_LINUX_LIBRARY_LINES})
string(REPLACE "\n" "\r\n" ZELVANE_LINUX_LIBRARY_LINES "${library_lines}")
configure_file(${CMAKE_SOURCE_DIR}/show/zelvane.txt.in ${release_text}/windows/zelvane.txt @ONLY NEWLINE_STYLE CRLF)
set(ZELVANE_LINUX_LIBRARY_LINES ${library_lines})
configure_file(${CMAKE_SOURCE_DIR}/show/zelvane.txt.in ${release_text}/linux/zelvane.txt @ONLY NEWLINE_STYLE LF)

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
set(CPACK_PACKAGE_VENDOR "the Zelvane developers")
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
  DEPENDS zelvane show_data
  COMMENT "Packing the release archives into ${CMAKE_BINARY_DIR}/release"
  USES_TERMINAL
  VERBATIM)

# Run by the release target (cmake/Release.cmake): makes sure the i686
# player is built, then packs both archives with CPack into build/release.
#   cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DWINDOWS_BUILD=... -DVERSION=... -P PackRelease.cmake
# RELEASE_DIR (default BINARY_DIR/release) is where the archives go;
# PACK_ONLY=ON packs what is built without building anything (the tests).
if(NOT RELEASE_DIR)
  set(RELEASE_DIR ${BINARY_DIR}/release)
endif()

# The cross build is a build folder of its own (as test.sh makes it); it is
# set up here when missing and otherwise only brought up to date.
if(NOT PACK_ONLY)
  if(NOT EXISTS ${WINDOWS_BUILD}/CMakeCache.txt)
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WINDOWS_BUILD}
                            -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WINDOWS_BUILD} --target zelvane COMMAND_ERROR_IS_FATAL ANY)
endif()

# Every file and folder in the archives carries the commit's time, so the
# same commit packs to the same bytes whenever it is built.
execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%ct
                OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
if(failed OR NOT epoch MATCHES "^[0-9]+$")
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "release: ${SOURCE_DIR} is not a git checkout; set SOURCE_DATE_EPOCH to the time to give the archived files")
  endif()
  set(epoch $ENV{SOURCE_DATE_EPOCH})
endif()
# Zip keeps local times: one zone for everyone.
set(ENV{TZ} UTC)
set(ENV{SOURCE_DATE_EPOCH} ${epoch})

# Archives record each file's owner, which is whoever packs: root for
# everyone, through fakeroot for those who are not.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(as_root "")
if(NOT uid STREQUAL "0")
  find_program(FAKEROOT fakeroot)
  if(NOT FAKEROOT)
    message(FATAL_ERROR "release: packing as a user other than root needs fakeroot (apt-get install fakeroot), so that the archives record root as the owner whoever packs")
  endif()
  set(as_root ${FAKEROOT})
endif()

set(release ${RELEASE_DIR})
set(staging ${RELEASE_DIR}-staging)
file(REMOVE_RECURSE ${staging} ${release})
file(MAKE_DIRECTORY ${release})
foreach(archive "windows;ZIP;zip;windows-x86" "linux;TGZ;tar.gz;linux-x86_64")
  list(GET archive 0 component)
  list(GET archive 1 generator)
  list(GET archive 2 extension)
  list(GET archive 3 platform)
  # The folder inside is named like the archive.
  execute_process(COMMAND ${as_root} cpack --config ${BINARY_DIR}/CPackConfig.cmake -G ${generator} -B ${staging}
                          -D CPACK_COMPONENTS_ALL=${component} -D ZELVANE_SOURCE_DATE_EPOCH=${epoch}
                          -D CPACK_PACKAGE_FILE_NAME=zelvane-${VERSION}-${platform}
                  WORKING_DIRECTORY ${BINARY_DIR} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  set(name zelvane-${VERSION}-${platform}.${extension})
  file(COPY_FILE ${staging}/${name} ${release}/${name})
  message(STATUS "release: ${release}/${name}")
endforeach()

# CPack runs this on the staged files before it packs them (see
# cmake/Release.cmake): fixed times and permissions, so that an archive
# depends only on the commit and its build, not on when or by whom it was made.
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(entry ${entries})
  if(IS_DIRECTORY ${entry} OR entry MATCHES "/zelvane(\\.exe)?$")
    file(CHMOD ${entry} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD ${entry} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  if(entry MATCHES "\\.exe$")
    # The cross build keeps its symbols; a viewer needs none of them.
    execute_process(COMMAND ${CPACK_WINDOWS_STRIP} ${entry} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
list(APPEND entries ${CPACK_TEMPORARY_DIRECTORY})
foreach(entry ${entries})
  execute_process(COMMAND touch -h -d @${ZELVANE_SOURCE_DATE_EPOCH} ${entry} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# Sourced by the tests that use a release archive as a viewer would.
#   unpack_archive ARCHIVE   unpacks a .zip or a .tar.gz into a new, empty
#                            folder outside the build tree; prints its path
#   archive_folder DIR       the one folder the archive unpacked into
unpack_archive() {
  local into
  into=$(mktemp -d "${TMPDIR:-/tmp}/zelvane-viewer.XXXXXX") || return 1
  local archive
  archive=$(realpath "$1") || return 1
  # CMake's own unpacker reads both kinds, so the test needs no zip tool.
  (cd "$into" && cmake -E tar xf "$archive") || return 1
  echo "$into"
}

archive_folder() {
  local entries=("$1"/*)
  [ ${#entries[@]} -eq 1 ] && [ -d "${entries[0]}" ] || { echo "$1"; return 1; }
  echo "${entries[0]}"
}

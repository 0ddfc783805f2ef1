#pragma once
// Writing a source file the user edits (the show) back from the studio. The
// file keeps what makes it the user's: a symbolic link stays a link and its
// target takes the text, hard links stay linked, the owner and the mode stay,
// a read-only file is refused. A reader never sees half of a file that is
// replaced, and the old text stays whole until the new one is written.
//
// A save another editor made in the meantime is never knowingly
// overwritten: the file is compared with the text the edit was made on just
// before the new text takes its place, and where the system can swap the two
// files in one step (Linux's RENAME_EXCHANGE) the file that was taken out is
// checked once more; if another save slipped in, it is put back.
#include <string>

// Makes `text` the content of the file at `path`, provided the file holds
// `expected` (when given; without it, whatever the file holds, or a new file
// is made). False with the reason in `problem`, to follow the file's name;
// the file is then as it was.
bool SaveSourceFile(const std::string& path, const std::string* expected, const std::string& text,
                    std::string& problem);

// What `problem` says when the file no longer holds the expected text.
constexpr const char* ChangedOutside = "changed outside the studio since; save or undo there first";

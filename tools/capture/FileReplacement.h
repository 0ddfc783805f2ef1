#pragma once
// A file that takes the place of another only once it is whole. It is made
// under a unique name beside the file a path names (through a link, so the
// link keeps pointing at the new file), with the old file's mode and owner,
// and renamed over it at the end: a failed or stopped write never touches
// what was there before. Hard links to the old file keep the old content.
#include <string>

struct FileReplacement {
    // The file that is replaced: the path with its links followed.
    std::string target;
    // The new file under its unique name; empty once renamed or removed.
    std::string partial;
    // The partial file, open for writing; the caller closes it.
    int descriptor = -1;
};

// Makes the partial file, empty and open. False with one line in `error`.
bool BeginReplacement(const std::string& path, FileReplacement& replacement, std::string& error);

// Gives the partial file the target's name. False with one line in `error`,
// the partial file then removed.
bool FinishReplacement(FileReplacement& replacement, std::string& error);

// Removes the partial file, if any.
void AbandonReplacement(FileReplacement& replacement);

// True when `path` names an existing file that is not a regular one (a
// device such as /dev/full, a pipe): written in place, as there is nothing
// to keep whole there.
bool NamesSpecialFile(const std::string& path);

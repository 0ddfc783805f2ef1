#pragma once
// The studio's edits of the show source file, with undo and redo. Each edit
// is made on the file as it is now (so saves from another editor are kept),
// checked by the compiler before it is written, and written whole or not at
// all. Undo puts back the file exactly as it was before the edit.
#include <string>
#include <vector>

#include "tools/studio/SourceEdit.h"

class ShowEdits {
public:
    explicit ShowEdits(std::string path) : path_(std::move(path)) {}

    // False with one line in `error` when the file cannot be read or
    // written, the edit names nothing, or the result would not compile;
    // the file is then as it was.
    bool Apply(const SourceEdit& edit, std::string& error);
    bool Undo(std::string& error);
    bool Redo(std::string& error);
    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }

private:
    struct Step {
        std::string before, after;
    };
    // Replaces the file's text `expected` by `text`; refuses when the file
    // was changed since by someone else, whose work would be lost.
    bool Swap(const std::string& expected, const std::string& text, std::string& error);

    std::string path_;
    std::vector<Step> done_, undone_;
};

// The whole file, or false; only a regular file is read, without blocking
// (tools/common/SourceFile.h).
bool ReadWholeFile(const std::string& path, std::string& text);
// Makes the text the file's, whatever it held (tools/studio/SourceSave.h).
bool ReplaceWholeFile(const std::string& path, const std::string& text);

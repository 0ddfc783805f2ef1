/*
 * Applies source edits to the show file and keeps the text from before and after each edit as undo
 * and redo steps. Apply reads the file, edits it in memory, and checks the result by parsing and
 * checking it. Apply, Undo and Redo all write through Swap, which writes only while the file still
 * holds the text expected. A file changed elsewhere in the meantime is therefore refused and not
 * overwritten.
 */
#include "tools/studio/ShowEdits.h"

#include "tools/common/SourceFile.h"
#include "tools/project/ProjectChecks.h"
#include "tools/project/SourceParser.h"
#include "tools/studio/SourceSave.h"

namespace {

// A named pipe in the show's place must not hang an edit or an undo.
bool ReadShow(const std::string& path, std::string& text, std::string& error) {
    // The reader's reason gets the path in front of it, to make the one-line error.
    std::string problem;
    if (ReadSourceFile(path, text, problem)) return true;
    error = path + ": " + problem;
    return false;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::string problem;
    return ReadSourceFile(path, text, problem);
}

bool ReplaceWholeFile(const std::string& path, const std::string& text) {
    std::string problem;
    // With no expected text, unlike Swap, the save does not depend on what the file holds now.
    return SaveSourceFile(path, nullptr, text, problem);
}

bool ShowEdits::Apply(const SourceEdit& edit, std::string& error) {
    std::string before, after;
    if (!ReadShow(path_, before, error)) return false;
    // An edit is found in the text as the compiler reads it, so a file it
    // refuses takes no edit; its message names the file and the line.
    try {
        project::ParseSource(before, path_);
    } catch (const project::ProjectError& fault) {
        error = fault.message;
        return false;
    }
    // Errors from ApplySourceEdit name no file, so the path is added here; the parser's messages
    // already carry it.
    if (!ApplySourceEdit(before, edit, after, error)) {
        error = path_ + ": " + error;
        return false;
    }
    try {
        project::CheckProject(project::ParseSource(after, path_), path_);
    } catch (const project::ProjectError& fault) {
        error = fault.message;
        return false;
    }
    // An edit that changes no byte writes nothing and adds no undo step.
    if (after == before) return true;
    if (!Swap(before, after, error)) return false;
    done_.push_back({before, after});
    // A new edit drops every step that was undone.
    undone_.clear();
    return true;
}

bool ShowEdits::Undo(std::string& error) {
    if (done_.empty()) {
        error = "nothing to undo";
        return false;
    }
    // The file must still hold the edit's result; the step moves to the redo list only after the
    // write succeeds, so a refused undo leaves both lists as they were.
    if (!Swap(done_.back().after, done_.back().before, error)) return false;
    undone_.push_back(done_.back());
    done_.pop_back();
    return true;
}

bool ShowEdits::Redo(std::string& error) {
    if (undone_.empty()) {
        error = "nothing to redo";
        return false;
    }
    if (!Swap(undone_.back().before, undone_.back().after, error)) return false;
    done_.push_back(undone_.back());
    undone_.pop_back();
    return true;
}

bool ShowEdits::Swap(const std::string& expected, const std::string& text, std::string& error) {
    std::string problem;
    if (SaveSourceFile(path_, &expected, text, problem)) return true;
    error = path_ + ": " + problem;
    return false;
}

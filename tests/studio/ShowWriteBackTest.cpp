// The studio's write-back into a copy of the real show as users keep it: a
// link, a hard link, a mode and an owner of its own, a pipe in its place, and
// another editor's save the studio has not read yet.
#include "tools/project/SourceParser.h"
#include "tools/studio/ShowEdits.h"
#include "tools/studio/SourceEdit.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <set>

namespace fs = std::filesystem;

namespace {

// Looks up the node by name. A missing name is recorded as a test failure, and the index is still
// computed from wherever the search stopped.
int32_t NodeIndex(const project::Project& show, const std::string& name) {
    const auto found = std::find_if(show.nodes.begin(), show.nodes.end(),
                                    [&](const project::Node& node) { return node.name == name; });
    EXPECT_NE(found, show.nodes.end()) << name;
    return static_cast<int32_t>(found - show.nodes.begin());
}

// The text with `from` (there once) replaced by `to`.
std::string With(const std::string& text, const std::string& from, const std::string& to) {
    // The edit cases depend on `from` being unique. The second search starts one character after
    // the first match, so even an overlapping second copy fails the test.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
    return text.substr(0, at) + to + text.substr(at + from.size());
}

// Every occurrence of `from` replaced by `to`.
std::string Renamed(std::string text, const std::string& from, const std::string& to) {
    // The search resumes just past the inserted text. Text that `to` brings in is never searched
    // again, so a `to` that contains `from` cannot make the loop run forever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The aperture node's opening lines as the show writes them. The cases rename its input inside
// this block without touching other nodes' "in value" lines.
const std::string Aperture = "node bokehAperture ValueNode\n  in value float 0.8\n";
// The path's segment from beat 16 for 16 beats, with keys at 0, 8 and 16. Cases insert a segment
// before it, copy it, or shorten it.
const std::string Build = "  segment 16 16 Linear Replace\n    track position 10\n"
                          "      key 0 : 18.5 95 345  0 -0.3 -1  0 1 0  55\n"
                          "      key 8 : 18.5 35 285  0 -0.18 -1  0 1 0  58\n"
                          "      key 16 : 18.5 5 235  0 -0.03 -1  0 1 0  62\n";

// The aperture's value: a constant of a node after the one another editor inserts.
SourceEdit ApertureEdit(const project::Project& show) {
    // The show file holds 0.8 here, so the one expected change in the text is "in value float 0.8"
    // becoming "in value float 1.25".
    SourceEdit edit{SourceEdit::Kind::SetConstant};
    edit.at.node = NodeIndex(show, "bokehAperture");
    edit.input = 0;
    edit.number = 1.25f;
    return edit;
}

// The key at beat 8 of the path's "Build" segment, moved to 10.
SourceEdit BuildKeyEdit(const project::Project& show) {
    const int32_t path = NodeIndex(show, "path");
    SourceEdit edit{SourceEdit::Kind::MoveKey};
    // Picks the segment that starts at beat 16. The last two numbers choose the track and the key,
    // which in Build is the key at 8. If no segment starts at 16, `at` keeps its default.
    for (size_t s = 0; s < show.nodes[path].segments.size(); ++s)
        if (show.nodes[path].segments[s].start == 16) edit.at = {path, static_cast<int32_t>(s), 0, 1};
    edit.time = 10;
    return edit;
}

// Each test works in its own scratch folder. `shown_` stands for the show on screen: edits are
// named against it, while ShowEdits works on whatever the file holds by then.
class ShowWriteBack : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes that run at the same time out of
        // each other's files.
        folder_ = fs::temp_directory_path() / ("zelvane-write-back-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        EXPECT_TRUE(ReadWholeFile(ZELVANE_SOURCE_DIR "/show/show.project", original_));
        shown_ = project::ParseSource(original_, "show.project");
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string File(const std::string& name) const { return (folder_ / name).string(); }
    std::string Read(const std::string& name) const {
        std::string text;
        EXPECT_TRUE(ReadWholeFile(File(name), text)) << name;
        return text;
    }
    // The names in the folder and below.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        // Collects every name below the folder, relative to it. Comparing these sets before and
        // after an edit shows any temporary file left behind or any name added or lost.
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            names.insert(fs::relative(entry.path(), folder_).string());
        return names;
    }
    // The edit as the studio makes it: picked on the show on screen.
    bool Edit(ShowEdits& edits, SourceEdit edit, std::string& error) const {
        // Because of the &&, a failure to name the edit on the shown show means Apply is never
        // called and the file is not touched.
        return NameEdit(edit, shown_, error) && edits.Apply(edit, error);
    }

    fs::path folder_;
    std::string original_;
    project::Project shown_;
};

}  // namespace

// Another editor saved a change of structure that the studio has not read
// yet: the edit picked on the screen still changes what it was picked on.
TEST_F(ShowWriteBack, AnEditFindsWhatItIsAboutInTheFileAsItIsNow) {
    struct Case {
        const char* name;
        std::string onDisk;  // the other editor's save
        SourceEdit edit;
        std::string from, to;  // the one change expected of the edit
    };
    // Inserting this node before bokehFocus shifts the index of every later node. The aperture
    // edit, picked on the old indices, must still land on bokehAperture.
    const std::string newNode = "node extraFocus ValueNode\n  in value float 61\n  out value float\n\n";
    const std::string newSegment = "  segment 140 1 Step Replace\n    track fov 1\n      key 0 : 55\n";
    const Case cases[] = {
        {"a node inserted before the edited one", With(original_, "node bokehFocus", newNode + "node bokehFocus"),
         ApertureEdit(shown_), "in value float 0.8", "in value float 1.25"},
        {"a segment inserted before the edited one", With(original_, Build, newSegment + Build), BuildKeyEdit(shown_),
         "key 8 : 18.5 35 285", "key 10 : 18.5 35 285"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The other editor's save is written before a fresh ShowEdits opens the file. The expected
        // text is that save with exactly one change in it.
        ASSERT_TRUE(ReplaceWholeFile(File("show.project"), c.onDisk));
        ShowEdits edits(File("show.project"));
        std::string error;
        ASSERT_TRUE(Edit(edits, c.edit, error)) << error;
        EXPECT_EQ(Read("show.project"), With(c.onDisk, c.from, c.to));
    }
}

TEST_F(ShowWriteBack, AnEditWhoseSubjectIsGoneOrTwiceIsRefusedAndTheFileKept) {
    struct Case {
        const char* name;
        std::string onDisk;
        SourceEdit edit;
        std::string message;
    };
    // How the error names a segment: by its node, its start beat, its length and its tracks.
    const std::string build = "node 'path': the segment from beat 16 for 16 beats (position)";
    const Case cases[] = {
        {"the node renamed", Renamed(original_, "bokehAperture", "bokehOpening"), ApertureEdit(shown_),
         "node 'bokehAperture' is not in the file as it is now"},
        {"the input renamed", With(original_, Aperture, With(Aperture, "in value", "in amount")),
         ApertureEdit(shown_), "node 'bokehAperture': input 'value' is not in the file as it is now"},
        {"the key moved", With(original_, "key 8 : 18.5 35 285", "key 9 : 18.5 35 285"), BuildKeyEdit(shown_),
         build + ", track 'position', the key at 8 is not in the file as it is now"},
        {"the segment made shorter", With(original_, "segment 16 16 Linear", "segment 16 15 Linear"),
         BuildKeyEdit(shown_), build + " is not in the file as it is now"},
        {"the segment there twice", With(original_, Build, Build + Build), BuildKeyEdit(shown_),
         build + " is in the file 2 times: not guessing which"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ReplaceWholeFile(File("show.project"), c.onDisk));
        ShowEdits edits(File("show.project"));
        std::string error;
        // A refusal must leave the file byte for byte as the other editor saved it. It must also
        // leave nothing to undo, since nothing was written.
        EXPECT_FALSE(Edit(edits, c.edit, error));
        EXPECT_EQ(error, File("show.project") + ": " + c.message);
        EXPECT_EQ(Read("show.project"), c.onDisk);
        EXPECT_FALSE(edits.canUndo());
    }
}

TEST_F(ShowWriteBack, TheFileKeepsItsLinksOwnerAndModeAndTheTemporaryIsNeverFollowed) {
    const std::string edited = With(original_, "in value float 0.8", "in value float 1.25");
    struct Case {
        const char* name;
        std::function<void()> make;  // the files, with show.project as the studio's
        std::function<void()> check;  // after an edit and after its undo
    };
    // lstat looks at a symbolic link itself rather than its target, so the link checks see the
    // link's own mode and inode.
    auto mode = [&](const std::string& name) {
        struct stat info {};
        EXPECT_EQ(lstat(File(name).c_str(), &info), 0) << name;
        return info;
    };
    // Makes a case setup that writes a plain file with the given permission bits. The bits are
    // captured by value because the lambda is run later, inside the case loop.
    auto plain = [&](mode_t bits) {
        return [=, this] {
            ASSERT_TRUE(ReplaceWholeFile(File("show.project"), original_));
            ASSERT_EQ(chmod(File("show.project").c_str(), bits), 0);
        };
    };
    const Case cases[] = {
        {"a symbolic link: its target takes the edit",
         [&] {
             fs::create_directories(folder_ / "real");
             ASSERT_TRUE(ReplaceWholeFile(File("real/show.project"), original_));
             // The link target is relative, so the check below can compare read_symlink with the
             // same text. If the link were replaced by a file, is_symlink would be false.
             fs::create_symlink("real/show.project", folder_ / "show.project");
         },
         [&] {
             const bool link = fs::is_symlink(folder_ / "show.project");
             EXPECT_TRUE(link);
             if (link) {
                 EXPECT_EQ(fs::read_symlink(folder_ / "show.project"), "real/show.project");
             }
             EXPECT_EQ(Read("real/show.project"), Read("show.project"));
         }},
        {"a hard link: both names keep one file",
         [&] {
             ASSERT_TRUE(ReplaceWholeFile(File("show.project"), original_));
             // A second name for the same inode. The edit must write into that inode, so after the
             // edit and the undo both names still share one inode and the same text.
             ASSERT_EQ(link(File("show.project").c_str(), File("other.project").c_str()), 0);
         },
         [&] {
             EXPECT_EQ(mode("show.project").st_ino, mode("other.project").st_ino);
             EXPECT_EQ(Read("other.project"), Read("show.project"));
         }},
        {"mode 0600 stays", plain(0600), [&] { EXPECT_EQ(mode("show.project").st_mode & 07777, 0600u); }},
        {"mode 0640 stays", plain(0640), [&] { EXPECT_EQ(mode("show.project").st_mode & 07777, 0640u); }},
        {"the old temporary name a link to another file",
         [&] {
             ASSERT_TRUE(ReplaceWholeFile(File("show.project"), original_));
             ASSERT_TRUE(ReplaceWholeFile(File("victim"), "victim\n"));
             // A symbolic link sits at the save's temporary name, pointing at another file.
             // Writing through it would change "victim". Both it and show.project's kind are
             // checked after the edit and after the undo.
             fs::create_symlink("victim", folder_ / "show.project.studio-save");
         },
         [&] {
             EXPECT_EQ(Read("victim"), "victim\n");
             EXPECT_TRUE(S_ISREG(mode("show.project").st_mode));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so one case's links and files cannot affect the
        // next.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        c.make();
        // The set of names taken before the edit must match the set after the undo.
        const std::set<std::string> names = Names();
        ShowEdits edits(File("show.project"));
        std::string error;
        EXPECT_TRUE(Edit(edits, ApertureEdit(shown_), error)) << error;
        EXPECT_EQ(Read("show.project"), edited);
        c.check();
        EXPECT_TRUE(edits.Undo(error)) << error;
        EXPECT_EQ(Read("show.project"), original_);
        c.check();
        // Nothing left behind, nothing replaced by a file of another kind.
        EXPECT_EQ(Names(), names);
    }
}

TEST_F(ShowWriteBack, AFileOfAnotherOwnerKeepsItsOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another owner";
    ASSERT_TRUE(ReplaceWholeFile(File("show.project"), original_));
    // Setting an owner and group other than the runner's needs root, hence the skip above. The
    // edit must carry both ids over to the file as written.
    ASSERT_EQ(chown(File("show.project").c_str(), 4321, 4322), 0);
    ShowEdits edits(File("show.project"));
    std::string error;
    ASSERT_TRUE(Edit(edits, ApertureEdit(shown_), error)) << error;
    struct stat info {};
    ASSERT_EQ(stat(File("show.project").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
}

TEST_F(ShowWriteBack, AReadOnlyFileIsRefusedAndKept) {
    ASSERT_TRUE(ReplaceWholeFile(File("show.project"), original_));
    // With the file read-only, the edit is refused with a message, and both the text and the 0444
    // mode stay as they were.
    ASSERT_EQ(chmod(File("show.project").c_str(), 0444), 0);
    ShowEdits edits(File("show.project"));
    std::string error;
    EXPECT_FALSE(Edit(edits, ApertureEdit(shown_), error));
    EXPECT_EQ(error, File("show.project") + ": is read-only; nothing written");
    EXPECT_EQ(Read("show.project"), original_);
    struct stat info {};
    ASSERT_EQ(stat(File("show.project").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
}

// Replaced by a named pipe after an edit: the edit and its undo say so at
// once. Were they to wait in open() for a writer, the test gives them one
// after a while, so it fails rather than hangs.
TEST_F(ShowWriteBack, ANamedPipeNeverHangsAnEditOrAnUndo) {
    const std::string file = File("show.project");
    ASSERT_TRUE(ReplaceWholeFile(file, original_));
    ShowEdits edits(file);
    std::string error;
    ASSERT_TRUE(Edit(edits, ApertureEdit(shown_), error)) << error;
    // The file is replaced by a FIFO after a successful edit, so both an undo and a new edit are
    // attempted against it.
    fs::remove(file);
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    const std::function<bool(std::string&)> steps[] = {
        [&](std::string& message) { return edits.Undo(message); },
        [&](std::string& message) { return Edit(edits, ApertureEdit(shown_), message); },
    };
    for (const auto& step : steps) {
        std::string message;
        // Each step runs on its own thread, so a step stuck opening the FIFO only shows up as the
        // timeout below and does not freeze the test.
        auto done = std::async(std::launch::async, [&] { return step(message); });
        const bool waited = done.wait_for(std::chrono::seconds(10)) == std::future_status::timeout;
        if (waited) {
            // A non-blocking write-only open of a FIFO succeeds only when a reader has it open.
            // When a step is stuck in its open for reading, this open succeeds and releases it,
            // and closing straight away gives it end of file. Without this, done.get() would wait
            // forever.
            const int writer = open(file.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) close(writer);
        }
        EXPECT_FALSE(waited) << "blocked on the pipe";
        EXPECT_FALSE(done.get());
        EXPECT_EQ(message, file + ": is not a regular file");
    }
}

// Live reload against the real show and shaders, copied to a scratch folder,
// drawn small: a saved value or shader changes the frame at the same beat; a
// broken one leaves the last good show and programs and names file and line.
#include "audio/AudioClock.h"
#include "base/DisplaySize.h"
#include "graph/Evaluator.h"
#include "graph/Graph.h"
#include "render/NodeTypes.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ScopedHook.h"
#include "tools/common/ShowBuild.h"
#include "tools/common/ShowPrograms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double Scale = 0.125;
// Beat 48 itself is a dark frame between two shots; a little later the
// avenue is in full view.
constexpr uint32_t Beat50 = 50 * 25200;
// The picture inside the 64x64 hidden window.
constexpr int Width = 64, Height = 48;

uint32_t ReadClock() { return Beat50; }

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the first occurrence of `from` in the file; fails the test when absent.
void Edit(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = ReadText(path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << path;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The show's own gain line, whatever the show is tuned to.
std::string GainLine(const fs::path& path) {
    std::istringstream lines(ReadText(path));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t at = line.find("in cg_global_gain float ");
        if (at != std::string::npos) return line.substr(at);
    }
    ADD_FAILURE() << "no gain line in " << path;
    return "in cg_global_gain float";
}

int LineOf(const fs::path& path, const std::string& what) {
    std::istringstream lines(ReadText(path));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
        if (line.find(what) != std::string::npos) return number;
    return 0;
}

// Mean of red, green and blue over the picture after a few frames at beat 50.
struct Frame {
    double red = 0, green = 0, blue = 0;
    double Brightness() const { return (red + green + blue) / 3.0; }
};

Frame RenderFrames(int frames) {
    for (int i = 0; i < frames; ++i) EvaluateFrame();
    std::vector<unsigned char> pixels(Width * Height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, (64 - Height) / 2, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Frame frame;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        frame.red += pixels[i];
        frame.green += pixels[i + 1];
        frame.blue += pixels[i + 2];
    }
    const double count = Width * Height;
    frame.red /= count;
    frame.green /= count;
    frame.blue /= count;
    return frame;
}

class ShowReload : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!RequireGlContext()) return;
        DisplayWidth = 64;
        DisplayHeight = 64;
        RenderWidth = Width;
        RenderHeight = Height;
        clock.emplace(&ReadClock);
        RegisterNodeTypes();
        CreateGraph();
        programs_.CompileBuiltIn();
    }
    static void TearDownTestSuite() {
        clock.reset();
        DestroyGraph();
    }

    void SetUp() override {
        if (!RequireGlContext()) GTEST_SKIP() << "no GL context";
        dir_ = fs::temp_directory_path() /
               ("zelvane_studio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(ZELVANE_SOURCE_DIR "/show/show.project", Source());
        fs::copy(ZELVANE_SOURCE_DIR "/shaders", Shaders());
        // Whatever an earlier test compiled, start from the texts as written.
        ASSERT_TRUE(programs_.Update(Shaders().string()).empty());
        show_ = CompileShow(Source().string(), error_);
        ASSERT_TRUE(show_) << error_;
        ASSERT_TRUE(BuildShowGraph(*show_, Scale));
        good_ = RenderFrames(WarmFrames);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Source() const { return dir_ / "show.project"; }
    fs::path Shaders() const { return dir_ / "shaders"; }

    static constexpr int WarmFrames = 4;
    static ShowPrograms programs_;
    static inline std::optional<ScopedClockSource> clock;
    fs::path dir_;
    std::unique_ptr<CompiledShow> show_;
    std::string error_;
    Frame good_;
};

ShowPrograms ShowReload::programs_;

}  // namespace

TEST_F(ShowReload, ASavedValueChangesTheFrameAtTheSameBeat) {
    ASSERT_GT(good_.Brightness(), 40.0) << "beat 50 should show the city";
    Edit(Source(), GainLine(Source()), "in cg_global_gain float 0.2 0.2 0.2");
    std::unique_ptr<CompiledShow> edited = CompileShow(Source().string(), error_);
    ASSERT_TRUE(edited) << error_;
    ASSERT_TRUE(SameStructure(show_->source, edited->source));
    PatchShowGraph(*edited, Scale);
    const Frame patched = RenderFrames(2);
    EXPECT_LT(patched.Brightness(), good_.Brightness() * 0.8);

    // The same source made into a new graph agrees with the patched one.
    ASSERT_TRUE(BuildShowGraph(*edited, Scale));
    const Frame rebuilt = RenderFrames(WarmFrames);
    EXPECT_NEAR(rebuilt.Brightness(), patched.Brightness(), good_.Brightness() * 0.1);
}

TEST_F(ShowReload, ABrokenSourceLeavesTheLastGoodShowAndNamesFileAndLine) {
    const std::string gain = GainLine(Source());
    const int line = LineOf(Source(), gain);
    Edit(Source(), gain, "in cg_global_gain float 1 1 one");
    std::unique_ptr<CompiledShow> broken = CompileShow(Source().string(), error_);
    ASSERT_FALSE(broken);
    EXPECT_EQ(error_.rfind(Source().string() + ":" + std::to_string(line) + ": ", 0), 0u) << error_;
    const Frame after = RenderFrames(2);
    EXPECT_NEAR(after.Brightness(), good_.Brightness(), good_.Brightness() * 0.05);

    // A removed node changes the graph's shape: a new graph is made for it.
    Edit(Source(), "in cg_global_gain float 1 1 one", gain);
    Edit(Source(), "in picture texture <- bloomComposite.picture", "in picture texture 0");
    std::unique_ptr<CompiledShow> rewired = CompileShow(Source().string(), error_);
    ASSERT_TRUE(rewired) << error_;
    EXPECT_FALSE(SameStructure(show_->source, rewired->source));
}

TEST_F(ShowReload, ASavedShaderChangesTheFrameAndABrokenOneKeepsTheLastProgram) {
    const fs::path grade = Shaders() / "grade.frag";
    const fs::path prelude = Shaders() / "prelude.glsl";
    const uint32_t goodProgram = programIds[9];

    Edit(grade, "layout (location=0) out vec4 out0;", "layout (location=0) out vec4 out0;\nthis is not GLSL;");
    std::vector<std::string> faults = programs_.Update(Shaders().string());
    ASSERT_FALSE(faults.empty());
    const std::string where = grade.string() + ":" + std::to_string(LineOf(grade, "this is not GLSL")) + ": ";
    EXPECT_EQ(faults[0].rfind(where, 0), 0u) << faults[0];
    EXPECT_EQ(programIds[9], goodProgram);
    const Frame kept = RenderFrames(2);
    EXPECT_NEAR(kept.Brightness(), good_.Brightness(), good_.Brightness() * 0.05);

    // A fault in a shared piece is named in the piece, once.
    Edit(grade, "\nthis is not GLSL;", "");
    Edit(prelude, "const float INFINITY", "broken piece;\nconst float INFINITY");
    faults = programs_.Update(Shaders().string());
    ASSERT_FALSE(faults.empty());
    const std::string inPiece = prelude.string() + ":" + std::to_string(LineOf(prelude, "broken piece")) + ": ";
    EXPECT_EQ(faults[0].rfind(inPiece, 0), 0u) << faults[0];
    for (size_t i = 1; i < faults.size(); ++i) EXPECT_NE(faults[i], faults[0]);

    Edit(prelude, "broken piece;\n", "");
    Edit(grade, "out0 = vec4(colour, 1.0);", "out0 = vec4(1.0, 0.0, 1.0, 1.0);");
    EXPECT_TRUE(programs_.Update(Shaders().string()).empty());
    EXPECT_NE(programIds[9], goodProgram);
    for (int32_t i = 0; i < TheGraph->nodes.count; ++i) TheGraph->nodes[i]->dirty = 1;
    const Frame magenta = RenderFrames(1);
    EXPECT_NEAR(magenta.red, 255.0, 2.0);
    EXPECT_NEAR(magenta.green, 0.0, 2.0);
    EXPECT_NEAR(magenta.blue, 255.0, 2.0);
}

TEST(CompilerMessages, NameTheFileAndLineTheTextCameFrom) {
    AssembledStage stage;
    stage.lines = {{"s.frag", 1}, {"prelude.glsl", 7}, {"s.frag", 3}};
    // A name of 50,000 characters, as a long undeclared identifier gives:
    // reading it once overflowed the stack.
    const std::string longName(50000, 'a');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0:2(14): error: syntax error", "dir/prelude.glsl:7: error: syntax error"},
        {"0(3) : error C0000: syntax error", "dir/s.frag:3: error C0000: syntax error"},
        {"0(1): error: no space", "dir/s.frag:1: error: no space"},
        {"0:9(1): warning: beyond the text", "dir/s.frag:9: warning: beyond the text"},
        {"something else entirely", "something else entirely"},
        {"0:2(14) error: no colon", "0:2(14) error: no colon"},
        {"0:99999999999(1): a line past any count", "0:99999999999(1): a line past any count"},
        {"0:2(14): error: `" + longName + "' undeclared", "dir/prelude.glsl:7: error: `" + longName + "' undeclared"},
    };
    for (const auto& [log, expected] : cases) {
        const std::vector<std::string> lines = LocateCompilerMessages(log + "\n", stage, "dir", "s.frag");
        ASSERT_EQ(lines.size(), 1u) << log;
        EXPECT_EQ(lines[0], expected);
    }
}

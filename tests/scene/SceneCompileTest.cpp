#include "bench/CountingScene.h"
#include "tests/scene/SceneFixture.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using namespace scenetest;

namespace {

// Runs the reference front end on `text` as a fragment stage; returns its
// exit status and fills `output` with what it printed.
int RunValidator(const std::string& text, const std::string& name, std::string& output) {
    const std::string path = name + ".frag";
    const std::string logPath = name + ".log";
    std::ofstream(path) << text;
    const std::string command = "glslangValidator -S frag " + path + " > " + logPath + " 2>&1";
    int status = std::system(command.c_str());
    std::stringstream log;
    log << std::ifstream(logPath).rdbuf();
    output = log.str();
    std::remove(path.c_str());
    std::remove(logPath.c_str());
    return status;
}

}  // namespace

// The profiling variant must stay portable like the stage itself.
TEST(SceneCompile, ReferenceFrontEndAcceptsTheCounterVariant) {
    const std::string text = CountingSceneText(SceneFragmentText());
    ASSERT_FALSE(text.empty()) << "the counter has no place left in the scene text";
    std::string output;
    EXPECT_EQ(RunValidator(text, "scene_counter", output), 0) << output;
}

TEST(SceneCompile, CounterVariantLinksOnTheDriver) {
    ASSERT_TRUE(RequireGlContext());
    const std::string text = CountingSceneText(SceneFragmentText());
    ASSERT_FALSE(text.empty()) << "the counter has no place left in the scene text";
    SceneProgram program(text.c_str());
    EXPECT_NE(program.id(), 0u) << program.log();
}

/*
 * Maps program indices to ranges of the library's stage table and compiles and links stages into
 * programs, collecting their logs. It also builds float textures and framebuffer targets, draws
 * one fullscreen triangle and reads the results back. The fixture links a program, records the
 * textures a test binds through it, and releases both in TearDown. TearDown leaves program and the
 * texture list unchanged, so a test that tears down mid-run must clear them itself. The texture
 * helpers restore the previous 2D binding, so they don't disturb what a test bound.
 */
#include "tests/shaders/ShaderTestRig.h"

#include "tests/support/GlTestContext.h"

#include "render/CheckedProgram.h"
#include "shaders/ShaderLibrary.h"

#include <regex>

namespace {
// Program 0 has three stages and every later one has two, so the table has 23 entries.
constexpr int stageCounts[ShaderProgramCount] = {3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
}  // namespace

int FirstStage(int program) {
    int first = 0;
    // Sums the counts of earlier programs: program 2 starts at 3 + 2 = 5.
    for (int i = 0; i < program; ++i) first += stageCounts[i];
    return first;
}

int StageCount(int program) { return stageCounts[program]; }

GLenum StageType(int stage) {
    if (stage < 3) return stage == 0 ? GL_VERTEX_SHADER : stage == 1 ? GL_GEOMETRY_SHADER : GL_FRAGMENT_SHADER;
    // After program 0's vertex, geometry and fragment stages, programs alternate vertex then
    // fragment from entry 3, so odd entries are vertex stages; entry 5 is program 2's vertex
    // stage.
    return stage % 2 == 1 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
}

GLuint LinkStages(const std::vector<std::pair<GLenum, const char*>>& stages, std::string& log) {
    std::vector<ProgramStage> texts;
    for (const auto& [type, text] : stages) texts.push_back({type, text});
    const CheckedProgram built = BuildCheckedProgram(texts);
    // Stage logs come first in stage order, then the link log, all joined without separators.
    for (const StageOutcome& stage : built.stages) log += stage.log;
    log += built.linkLog;
    return built.program;
}

GLuint LinkLibraryProgram(int program, std::string& log) {
    std::vector<std::pair<GLenum, const char*>> stages;
    for (int s = FirstStage(program); s < FirstStage(program) + StageCount(program); ++s)
        stages.emplace_back(StageType(s), ShaderStageTexts[s]);
    return LinkStages(stages, log);
}

GLuint MakeTexture(int w, int h, const std::vector<float>& rgba, bool mipmaps) {
    // Keep whatever a test bound to the active unit.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are uploaded in the order given, which GL treats as bottom row first; rgba must hold at
    // least 4 * w * h floats.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, w, h, 0, GL_RGBA, GL_FLOAT, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        // The default minifying filter needs mipmaps. Without them, both the filter and the max
        // level are set so the single level is complete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    glBindTexture(GL_TEXTURE_2D, previous);
    return texture;
}

GLuint MakeUniformTexture(int w, int h, float r, float g, float b, float a, bool mipmaps) {
    std::vector<float> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, a});
    return MakeTexture(w, h, rgba, mipmaps);
}

TestTarget::TestTarget(int w, int h, int colorCount, bool withDepth) : width(w), height(h) {
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    std::vector<GLenum> buffers;
    for (int i = 0; i < colorCount; ++i) {
        colors.push_back(MakeUniformTexture(w, h, 0, 0, 0, 0));
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, colors.back(), 0);
        buffers.push_back(GL_COLOR_ATTACHMENT0 + i);
    }
    if (withDepth) {
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, w, h, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, previous);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    }
    // Attachment i is draw buffer i, so fragment output location i lands in colors[i].
    glDrawBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TestTarget::~TestTarget() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(static_cast<GLsizei>(colors.size()), colors.data());
    if (depth) glDeleteTextures(1, &depth);
}

void TestTarget::Begin(float clear) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(clear, clear, clear, clear);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void TestTarget::End() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

std::vector<float> TestTarget::Read(int attachment) const {
    std::vector<float> pixels(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0 + attachment);
    // Fills width * height * 4 floats, bottom row first, from the attachment chosen above.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return pixels;
}

std::vector<float> TestTarget::ReadDepth() const {
    std::vector<float> values(static_cast<size_t>(width) * height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, values.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return values;
}

void BindTexture(int unit, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Returning to unit 0 keeps later texture calls, such as those in MakeTexture, on unit 0.
    glActiveTexture(GL_TEXTURE0);
}

void DrawFullscreen(TestTarget& target, GLuint program) {
    static GLuint vertexArray = [] {
        GLuint name = 0;
        glGenVertexArrays(1, &name);
        return name;
    }();
    target.Begin();
    glUseProgram(program);
    glBindVertexArray(vertexArray);
    // Three vertices in a strip form a single triangle. The vertex array has no attribute arrays
    // enabled, so positions come from the vertex stage itself.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 3);
    glBindVertexArray(0);
    target.End();
}

Texel TexelAt(const std::vector<float>& picture, int width, int x, int y) {
    // There are four floats per texel in rows of width: in a picture 5 wide, texel (2, 1) starts
    // at index 28.
    const float* p = &picture[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void ShaderProgramTest::UseProgram(int index) {
    // An ASSERT in a void helper returns only from the helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(RequireGlContext());
    std::string log;
    program = LinkLibraryProgram(index, log);
    ASSERT_NE(program, 0u) << log;
    glUseProgram(program);
}

GLuint ShaderProgramTest::Input(int unit, GLuint texture) {
    textures.push_back(texture);
    BindTexture(unit, texture);
    return texture;
}

void ShaderProgramTest::TearDown() {
    // Without a context the entry points are null: the failure is reported already.
    if (!RequireGlContext()) return;
    // Only units 0 to 3 are unbound before the recorded textures are deleted.
    for (int unit = 0; unit < 4; ++unit) BindTexture(unit, 0);
    if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    if (program) glDeleteProgram(program);
    glUseProgram(0);
}

std::map<int, int> DeclaredFloatUniforms(const std::string& text) {
    // Matches only this exact spacing and layout form; declarations written any other way are not
    // seen.
    static const std::regex declaration(R"(layout \(location=(\d+)\) uniform (float|vec2|vec3|vec4) \w+)");
    std::map<int, int> uniforms;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration); it != std::sregex_iterator(); ++it) {
        const std::string type = (*it)[2];
        // The component count is the digit in vecN, so vec3 gives 3; a later declaration at the
        // same location overwrites an earlier one.
        uniforms[std::stoi((*it)[1])] = type == "float" ? 1 : type[3] - '0';
    }
    return uniforms;
}

std::map<int, std::string> DeclaredSamplers(const std::string& text) {
    // Uses the same exact-form matching for 2D samplers; the map keeps the last name found for
    // each binding.
    static const std::regex declaration(R"(layout \(binding=(\d+)\) uniform sampler2D (\w+))");
    std::map<int, std::string> samplers;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration); it != std::sregex_iterator(); ++it)
        samplers[std::stoi((*it)[1])] = (*it)[2];
    return samplers;
}

// One frame of the distance-field scene at the player's 1440 x 1080: the time
// of each pass, and how many field evaluations the GEOMETRY pass spends per
// pixel with plain and with over-relaxed sphere tracing.
//
// A pass's time is the wall time from submission to a finished draw (after a
// warm-up draw that also compiles the program for the rasteriser); the timer
// query's own figure is reported beside it as query_ms, since a software
// rasteriser's timer queries need not cover the deferred rasterisation.
// Each pass runs once: on llvmpipe one frame takes seconds.
#include "app/GlEntryTable.h"
#include "platform/Platform.h"
#include "shaders/ShaderLibrary.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1440;
constexpr int kHeight = 1080;
constexpr int kSceneVertexStage = ShaderStageCount - 2;
constexpr int kSceneFragmentStage = ShaderStageCount - 1;
constexpr GLuint kCounterBinding = 7;  // the counter variant's storage block

// The over-relaxation factor the show runs the GEOMETRY pass with. Override
// with ZELVANE_SOR_OMEGA to measure another value.
constexpr float kShowOmega = 1.6f;

enum Pass { Boost = 1, Geometry = 2, Deferred = 5 };

// Uniform locations of the scene program written here.
constexpr int kCamPos = 1, kCamDir = 2, kCamUp = 3, kCamFov = 4;
constexpr int kPassIndex = 1023, kSorOmega = 14, kPixelSize = 1000;

GLuint CompileAndLink(const std::string& fragmentText) {
    const char* texts[2] = {ShaderStageTexts[kSceneVertexStage], fragmentText.c_str()};
    const GLenum types[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    GLuint program = glCreateProgram();
    for (int i = 0; i < 2; ++i) {
        GLuint shader = glCreateShader(types[i]);
        glShaderSource(shader, 1, &texts[i], nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// The scene text with the evaluation counter compiled in, right after the
// version line.
std::string CounterVariant() {
    std::string text = ShaderStageTexts[kSceneFragmentStage];
    const size_t lineEnd = text.find('\n') + 1;
    return text.substr(0, lineEnd) + "#define FIELD_EVALUATION_COUNTER\n" + text.substr(lineEnd);
}

GLuint MakeTarget(int colorCount, bool withDepth, std::vector<GLuint>& textures) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    std::vector<GLenum> buffers;
    for (int i = 0; i < colorCount; ++i) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kWidth, kHeight, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, texture, 0);
        buffers.push_back(GL_COLOR_ATTACHMENT0 + i);
        textures.push_back(texture);
    }
    if (withDepth) {
        GLuint depth = 0;
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, kWidth, kHeight, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                     nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDrawBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return framebuffer;
}

// Everything the passes need, made once per process.
struct SceneFrame {
    bool ready = false;
    GLuint program = 0;
    GLuint counterProgram = 0;
    GLuint gbuffer = 0;  // three colour textures and depth, like the show's
    std::vector<GLuint> gbufferTextures;
    GLuint lit = 0;  // four colour textures, like the lighting pass node's
    std::vector<GLuint> litTextures;
    GLuint vertexArray = 0;
    GLuint query = 0;
    GLuint counter = 0;

    SceneFrame() {
        if (!platform::OpenHiddenGlSurface(64, 64)) return;
        LoadGlEntryPoints();
        program = CompileAndLink(ShaderStageTexts[kSceneFragmentStage]);
        counterProgram = CompileAndLink(CounterVariant());
        if (!program || !counterProgram) return;
        gbuffer = MakeTarget(3, true, gbufferTextures);
        lit = MakeTarget(4, false, litTextures);
        glGenVertexArrays(1, &vertexArray);
        glGenQueries(1, &query);
        glGenBuffers(1, &counter);
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, counter);
        glBufferData(GL_SHADER_STORAGE_BUFFER, sizeof(GLuint), nullptr, GL_DYNAMIC_READ);
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
        ready = true;
    }

    // A street-level view down the straight road: houses on both sides, the
    // central block and the glowing tubes ahead, sky above.
    void SetUniforms(GLuint p, Pass pass, float omega) const {
        glUseProgram(p);
        glUniform3f(kCamPos, 120.0f, 6.0f, 2.0f);
        const float dx = -1.0f, dy = -0.06f;
        const float length = std::sqrt(dx * dx + dy * dy);
        glUniform3f(kCamDir, dx / length, dy / length, 0.0f);
        glUniform3f(kCamUp, dy / length, -dx / length, 0.0f);
        glUniform1f(kCamFov, 60.0f);
        glUniform1f(kPassIndex, static_cast<float>(pass));
        glUniform1f(kSorOmega, omega);
        glUniform2f(kPixelSize, 1.0f / kWidth, 1.0f / kHeight);
    }

    // Draws one pass; returns the wall time from submission to completion
    // and stores the timer query's time, both in seconds.
    double Draw(GLuint p, Pass pass, float omega, double* queryTime = nullptr) const {
        const bool geometry = pass != Deferred;
        glBindFramebuffer(GL_FRAMEBUFFER, geometry ? gbuffer : lit);
        glViewport(0, 0, kWidth, kHeight);
        if (pass == Geometry) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_ALWAYS);
        }
        if (pass == Deferred) {
            for (int i = 0; i < 3; ++i) {
                glActiveTexture(GL_TEXTURE1 + i);
                glBindTexture(GL_TEXTURE_2D, gbufferTextures[i]);
            }
        }
        SetUniforms(p, pass, omega);
        glBindVertexArray(vertexArray);
        // Nothing else may still be running when the clocks start.
        glFinish();
        const auto start = std::chrono::steady_clock::now();
        glBeginQuery(GL_TIME_ELAPSED, query);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 3);
        glEndQuery(GL_TIME_ELAPSED);
        glFinish();
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        GLuint64 nanoseconds = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &nanoseconds);
        if (queryTime) *queryTime = static_cast<double>(nanoseconds) * 1e-9;
        glBindVertexArray(0);
        glUseProgram(0);
        for (int i = 0; i < 3; ++i) {
            glActiveTexture(GL_TEXTURE1 + i);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glActiveTexture(GL_TEXTURE0);
        glDepthFunc(GL_LESS);
        glDisable(GL_DEPTH_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return wall.count();
    }

    // Field evaluations of one GEOMETRY frame, averaged over its pixels.
    double EvaluationsPerPixel(float omega) const {
        const GLuint zero = 0;
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, counter);
        glBufferData(GL_SHADER_STORAGE_BUFFER, sizeof(GLuint), &zero, GL_DYNAMIC_READ);
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, kCounterBinding, counter);
        Draw(counterProgram, Geometry, omega);
        glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, counter);
        const void* mapped = glMapBufferRange(GL_SHADER_STORAGE_BUFFER, 0, sizeof(GLuint), GL_MAP_READ_BIT);
        const GLuint total = mapped ? *static_cast<const GLuint*>(mapped) : 0;
        glUnmapBuffer(GL_SHADER_STORAGE_BUFFER);
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, kCounterBinding, 0);
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
        return static_cast<double>(total) / (static_cast<double>(kWidth) * kHeight);
    }
};

const SceneFrame& Frame() {
    static const SceneFrame frame;
    return frame;
}

float ShowOmega() {
    const char* text = std::getenv("ZELVANE_SOR_OMEGA");
    return text ? std::strtof(text, nullptr) : kShowOmega;
}

// GEOMETRY and DEFERRED are the passes the show draws every frame; BOOST is
// measured for completeness. The DEFERRED pass lights what the last
// GEOMETRY pass left in the G-buffer.
void ScenePass(benchmark::State& state) {
    const SceneFrame& frame = Frame();
    if (!frame.ready) {
        state.SkipWithError("no GL context or the scene program did not link");
        return;
    }
    const Pass pass = static_cast<Pass>(state.range(0));
    // The first draw of a program also compiles it for the rasteriser; the
    // DEFERRED pass needs a G-buffer anyway.
    frame.Draw(frame.program, Geometry, ShowOmega());
    if (pass != Geometry) frame.Draw(frame.program, pass, ShowOmega());
    double queryTime = 0.0;
    for (auto _ : state) state.SetIterationTime(frame.Draw(frame.program, pass, ShowOmega(), &queryTime));
    // What the timer query reports; a software rasteriser may disagree with
    // the wall time around a finished draw, which is the iteration time.
    state.counters["query_ms"] = queryTime * 1e3;
    state.SetLabel(pass == Boost ? "BOOST" : pass == Geometry ? "GEOMETRY" : "DEFERRED");
    state.counters["megapixels_per_second"] = benchmark::Counter(
        kWidth * kHeight * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ScenePass)->Arg(Boost)->Arg(Geometry)->Arg(Deferred)->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);

// Argument 0 runs plain sphere tracing (omega 1), argument 1 the show's value.
void GeometryFieldEvaluations(benchmark::State& state) {
    const SceneFrame& frame = Frame();
    if (!frame.ready) {
        state.SkipWithError("no GL context or the scene program did not link");
        return;
    }
    const float omega = state.range(0) == 0 ? 1.0f : ShowOmega();
    double perPixel = 0.0;
    frame.Draw(frame.program, Geometry, omega);
    for (auto _ : state) {
        perPixel = frame.EvaluationsPerPixel(omega);
        state.SetIterationTime(frame.Draw(frame.program, Geometry, omega));
    }
    state.SetLabel("omega " + std::to_string(omega));
    state.counters["evaluations_per_pixel"] = perPixel;
}
BENCHMARK(GeometryFieldEvaluations)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

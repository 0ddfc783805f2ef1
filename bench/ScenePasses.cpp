// One frame of the distance-field scene at the player's 1440 x 1080, driven
// by the built-in Project's own scene nodes through the engine's binding path
// at a chosen moment of the show: the time of each pass, and how many field
// evaluations the GEOMETRY pass spends per pixel with plain sphere tracing
// (omega 1) and with the Project's over-relaxation factor.
//
// A pass's time is the wall time from submission to a finished draw (after a
// warm-up draw that also compiles the program for the rasteriser); the timer
// query's own figure is reported beside it as query_ms, since a software
// rasteriser's timer queries need not cover the deferred rasterisation.
// Each pass runs once: on llvmpipe one frame takes seconds.
//
// ZELVANE_BENCH_BEAT picks the moment (default: beat 40, the run down the
// avenue at street level).
#include "audio/AudioClock.h"
#include "bench/BenchProgram.h"
#include "bench/CountingScene.h"
#include "base/BeatTime.h"
#include "graph/Evaluator.h"
#include "graph/Graph.h"
#include "graph/ProgramNode.h"
#include "graph/ProjectLoader.h"
#include "platform/Platform.h"
#include "render/BindingTables.h"
#include "render/GlEntryTable.h"
#include "render/NodeTypes.h"
#include "render/ParameterBinding.h"
#include "render/PassNodes.h"
#include "render/ShaderPrograms.h"
#include "shaders/ShaderLibrary.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1440;
constexpr int kHeight = 1080;
constexpr int kSceneProgram = 10;
constexpr int kSceneVertexStage = ShaderStageCount - 2;
constexpr int kSceneFragmentStage = ShaderStageCount - 1;
constexpr GLuint kCounterBinding = FieldCounterBinding;  // the counter variant's storage block

enum Pass { Boost = 1, Geometry = 2, Deferred = 5 };

// Uniform locations of the scene program written here over the node's values.
constexpr int kPassIndex = 1023, kSorOmega = 14;

double BenchBeat() {
    const char* text = std::getenv("ZELVANE_BENCH_BEAT");
    return text ? std::strtod(text, nullptr) : 40.0;
}

uint32_t BenchClock() { return static_cast<uint32_t>(BenchBeat() * SamplesPerBeat); }

// The value a program node feeds to a uniform location: its float inputs
// walked against the program's parameter pairs, as the binding does.
float NodeUniform(ProgramNode& node, int32_t location) {
    const int32_t prog = node.program();
    int32_t pair = ParamTableStart[prog];
    int32_t component = 0;
    for (int32_t k = node.firstParamInput(); k < node.inputCount; ++k) {
        if (node.inputs[k].kind != Float) continue;
        if (pair >= ParamTableStart[prog] + ParamTableCount[prog]) break;
        if (ParamTable[pair].location == location) return WordToFloat(FetchInput(node, k));
        if (++component == ParamTable[pair].components) {
            ++pair;
            component = 0;
        }
    }
    return 0.0f;
}

GLuint LinkSceneVariant(const std::string& fragmentText) { return LinkBenchProgram(kSceneVertexStage, fragmentText); }

// The scene text with the evaluation counter spliced in.
std::string CounterVariant() { return CountingSceneText(ShaderStageTexts[kSceneFragmentStage]); }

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
    ProgramNode* geometry = nullptr;  // the Project's G-buffer draw
    ProgramNode* lighting = nullptr;  // the Project's lighting pass
    float projectOmega = 1.0f;
    GLuint gbuffer = 0;  // three colour textures and depth, like the show's
    std::vector<GLuint> gbufferTextures;
    GLuint lit = 0;  // four colour textures, like the lighting pass node's
    std::vector<GLuint> litTextures;
    GLuint query = 0;
    GLuint counter = 0;

    SceneFrame() {
        if (!platform::OpenHiddenGlSurface(64, 64)) return;
        LoadGlEntryPoints();
        HookClockSource(BenchClock);
        RegisterNodeTypes();
        CreateGraph();
        LoadProject();
        CompileAllPrograms();
        glUseProgram(0);
        program = programIds[kSceneProgram];
        counterProgram = LinkSceneVariant(CounterVariant());
        for (int32_t i = 0; i < TheGraph->nodes.count; ++i) {
            auto* node = dynamic_cast<ProgramNode*>(TheGraph->nodes[i]);
            if (!node || node->program() != kSceneProgram) continue;
            (dynamic_cast<PassNode*>(node) ? lighting : geometry) = node;
        }
        if (!program || !counterProgram || !geometry || !lighting) return;
        // The camera and sun values the scene nodes read, at the chosen beat.
        // Frame 0 counts every node as visited already, so this is frame 1.
        FrameNumber = 1;
        for (ProgramNode* node : {geometry, lighting}) {
            for (int32_t k = 0; k < node->inputCount; ++k) {
                if (node->inputs[k].kind == Float && node->inputs[k].source >= 0)
                    EvaluateNode(node->inputs[k].source);
            }
        }
        projectOmega = NodeUniform(*geometry, kSorOmega);
        gbuffer = MakeTarget(3, true, gbufferTextures);
        lit = MakeTarget(4, false, litTextures);
        glGenQueries(1, &query);
        glGenBuffers(1, &counter);
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, counter);
        glBufferData(GL_SHADER_STORAGE_BUFFER, sizeof(GLuint), nullptr, GL_DYNAMIC_READ);
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
        ready = true;
    }

    // Draws one pass with the node's own parameters (the BOOST pass borrows
    // the G-buffer node's); returns the wall time from submission to
    // completion and stores the timer query's time, both in seconds.
    double Draw(GLuint p, Pass pass, float omega, double* queryTime = nullptr) const {
        ProgramNode& node = pass == Deferred ? *lighting : *geometry;
        glBindFramebuffer(GL_FRAMEBUFFER, pass == Deferred ? lit : gbuffer);
        glViewport(0, 0, kWidth, kHeight);
        programIds[kSceneProgram] = p;
        BindParameters(node, false);
        SetStandardUniforms(kSceneProgram, kWidth, kHeight);
        glUniform1f(kPassIndex, static_cast<float>(pass));
        if (pass != Deferred) glUniform1f(kSorOmega, omega);
        if (pass == Deferred) {
            // What the G-buffer's attachment nodes would hand on.
            for (int i = 0; i < 3; ++i) {
                glActiveTexture(GL_TEXTURE1 + i);
                glBindTexture(GL_TEXTURE_2D, gbufferTextures[i]);
            }
            glActiveTexture(GL_TEXTURE0);
        }
        if (pass == Geometry) {
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
        }
        // Nothing else may still be running when the clocks start.
        glFinish();
        const auto start = std::chrono::steady_clock::now();
        glBeginQuery(GL_TIME_ELAPSED, query);
        DrawFullscreenTriangle();
        glEndQuery(GL_TIME_ELAPSED);
        glFinish();
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        GLuint64 nanoseconds = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &nanoseconds);
        if (queryTime) *queryTime = static_cast<double>(nanoseconds) * 1e-9;
        glDisable(GL_DEPTH_TEST);
        BindParameters(node, true);
        glUseProgram(0);
        programIds[kSceneProgram] = program;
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

// GEOMETRY and DEFERRED are the passes the show draws every frame; BOOST is
// measured for completeness. The DEFERRED pass lights what the last
// GEOMETRY pass left in the G-buffer.
void ScenePass(benchmark::State& state) {
    const SceneFrame& frame = Frame();
    if (!frame.ready) {
        state.SkipWithError("no GL context, the scene program did not link, or the Project has no scene nodes");
        return;
    }
    const Pass pass = static_cast<Pass>(state.range(0));
    // The first draw of a program also compiles it for the rasteriser; the
    // DEFERRED pass needs a G-buffer anyway.
    frame.Draw(frame.program, Geometry, frame.projectOmega);
    if (pass != Geometry) frame.Draw(frame.program, pass, frame.projectOmega);
    double queryTime = 0.0;
    for (auto _ : state) state.SetIterationTime(frame.Draw(frame.program, pass, frame.projectOmega, &queryTime));
    // What the timer query reports; a software rasteriser may disagree with
    // the wall time around a finished draw, which is the iteration time.
    state.counters["query_ms"] = queryTime * 1e3;
    state.SetLabel(std::string(pass == Boost ? "BOOST" : pass == Geometry ? "GEOMETRY" : "DEFERRED") + " at beat " +
                   std::to_string(BenchBeat()));
    state.counters["megapixels_per_second"] = benchmark::Counter(
        kWidth * kHeight * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ScenePass)->Arg(Boost)->Arg(Geometry)->Arg(Deferred)->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);

// Argument 0 runs plain sphere tracing (omega 1), argument 1 the Project's
// value, argument 2 a strongly over-relaxed 1.6 for comparison.
void GeometryFieldEvaluations(benchmark::State& state) {
    const SceneFrame& frame = Frame();
    if (!frame.ready) {
        state.SkipWithError("no GL context, the scene program did not link, or the Project has no scene nodes");
        return;
    }
    const float omegas[3] = {1.0f, frame.projectOmega, 1.6f};
    const float omega = omegas[state.range(0)];
    double perPixel = 0.0;
    frame.Draw(frame.program, Geometry, omega);
    for (auto _ : state) {
        perPixel = frame.EvaluationsPerPixel(omega);
        state.SetIterationTime(frame.Draw(frame.program, Geometry, omega));
    }
    state.SetLabel("omega " + std::to_string(omega));
    state.counters["evaluations_per_pixel"] = perPixel;
}
BENCHMARK(GeometryFieldEvaluations)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// What one whole frame of the built-in show costs, pass by pass, at 1440 x
// 1080 and beats 16, 40, 88, 116 and 140, and what that would be on three
// reference GPUs (docs/performance.md has the model and its assumptions).
//
// Per pass it prints:
// - cpu_ms: the process CPU time of the pass on the software renderer, from a
//   finished GL queue (glFinish) to a finished pass. CPU time, not wall
//   time: the machine is shared and wall time swings with its load;
// - fma/px: that time in units of the calibration below, less what the
//   pass's texture taps and bare pixels cost by the same calibration: the
//   pass's arithmetic, in fused multiply-adds per pixel;
// - taps/px, written/px: texture taps and bytes written per pixel shaded,
//   counted from the program texts with the pass's own values (the bokeh
//   passes' tap count follows bokeh_maxSize) and target sizes and formats;
// - for the scene's geometry pass, field evaluations per pixel: the mean, and
//   the mean over 8 x 4 pixel groups of each group's slowest pixel, as a
//   32-wide GPU SIMD group pays it. They come from a copy of the scene
//   program with a field-evaluation counter spliced in (which only counts), drawn
//   once more after the frame with the frame's own parameters;
// - the modelled milliseconds on each reference GPU, as a range.
//
// The calibration runs in the same process first: full-screen passes of
// known arithmetic (a chain of fused multiply-adds), of known texture taps
// (bilinear taps of a 1440 x 1080 RGBA32F texture) and of nothing (a bare
// write), so every figure is a ratio that holds from machine to machine.
//
// One frame at 1440 x 1080 takes several seconds of CPU on llvmpipe; each
// beat renders the two frames before it (targets, history, the rasteriser's
// compiled programs) and then the measured one.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/FrameCostModel.h"
#include "bench/BenchProgram.h"
#include "bench/CountingScene.h"
#include "bench/OffscreenBench.h"
#include "base/BeatTime.h"
#include "graph/Evaluator.h"
#include "graph/Graph.h"
#include "render/BindingTables.h"
#include "render/FramebufferNodes.h"
#include "render/GlEntryTable.h"
#include "render/PassNodes.h"
#include "render/ShaderPrograms.h"
#include "shaders/ShaderLibrary.h"
#include "tools/common/OffscreenShow.h"

namespace {

constexpr int32_t kWidth = 1440;
constexpr int32_t kHeight = 1080;
constexpr double kFramePixels = double(kWidth) * kHeight;
constexpr uint32_t kSamplesPerBeat = static_cast<uint32_t>(SamplesPerBeat);
constexpr uint32_t kSamplesPerFrame = SampleRate / 60;  // 60 frames a second
constexpr int kSceneProgram = 10;
constexpr int kFullscreenVertexStage = 3;
constexpr int kSceneFragmentStage = ShaderStageCount - 1;
constexpr GLuint kCounterBinding = FieldCounterBinding;

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

GLuint LinkFullscreen(const std::string& fragment) { return LinkBenchProgram(kFullscreenVertexStage, fragment); }

// ---------------------------------------------------------------------------
// Calibration

constexpr int kFmaPerPixel = 4 * 8 * 64;  // vec4, unrolled by 8, 64 turns
constexpr int kTapsPerPixel = 32;

const char* const kBareText = R"(#version 430
in vec2 texcoord;
layout (location=0) out vec4 out0;
void main() { out0 = vec4(texcoord, 0.0, 1.0); }
)";

// Four independent chains of dependent FMAs per pixel; the uniforms keep the
// compiler from folding them.
const char* const kArithmeticText = R"(#version 430
in vec2 texcoord;
layout (location=0) uniform vec4 a = vec4(0.999);
layout (location=1) uniform vec4 b = vec4(0.001);
layout (location=2) uniform int turns = 64;
layout (location=0) out vec4 out0;
void main() {
    vec4 x = vec4(texcoord, texcoord.yx);
    for (int i = 0; i < turns; ++i) {
        x = fma(x, a, b); x = fma(x, a, b); x = fma(x, a, b); x = fma(x, a, b);
        x = fma(x, a, b); x = fma(x, a, b); x = fma(x, a, b); x = fma(x, a, b);
    }
    out0 = x;
}
)";

// Bilinear taps spread over a few texels around the pixel, as a blur's are.
const char* const kTapText = R"(#version 430
in vec2 texcoord;
layout (binding=0) uniform sampler2D picture;
layout (location=1000) uniform vec2 pixelSize;
layout (location=0) out vec4 out0;
void main() {
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 32; ++i) {
        vec2 offset = vec2(float(i % 8) - 3.5, float(i / 8) - 1.5) * 0.7;
        sum += texture(picture, texcoord + offset * pixelSize);
    }
    out0 = sum;
}
)";

struct Calibration {
    bool done = false;
    double barePerPixel = 0.0;  // CPU seconds per pixel of a bare RGBA32F write
    double fmaPerPixel = 0.0;   // CPU seconds per FMA per pixel
    double tapPerPixel = 0.0;   // CPU seconds per RGBA32F bilinear tap per pixel
};
Calibration calibration;

// CPU seconds of one full-screen draw of `program` into `framebuffer`, after
// one unmeasured draw that also compiles it for the rasteriser.
double TimedDraw(GLuint program, GLuint framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    glUseProgram(program);
    glUniform2f(1000, 1.0f / kWidth, 1.0f / kHeight);
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        glFinish();
        const double start = CpuSeconds();
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 3);
        glFinish();
        if (run > 0) best = std::min(best, CpuSeconds() - start);
    }
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return best;
}

GLuint MakeFloatTexture() {
    std::vector<float> texels(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = float((i * 2654435761u) % 1000u) * 0.001f;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kWidth, kHeight, 0, GL_RGBA, GL_FLOAT, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

void CalibrationPasses(benchmark::State& state) {
    std::string error;
    if (!BenchShowStarted(kWidth, kHeight, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const GLuint bare = LinkFullscreen(kBareText);
    const GLuint arithmetic = LinkFullscreen(kArithmeticText);
    const GLuint taps = LinkFullscreen(kTapText);
    if (!bare || !arithmetic || !taps) {
        state.SkipWithError("a calibration program did not link");
        return;
    }
    const GLuint source = MakeFloatTexture();
    GLuint target = 0, framebuffer = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kWidth, kHeight, 0, GL_RGBA, GL_FLOAT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);

    double bareSeconds = 0, arithmeticSeconds = 0, tapSeconds = 0;
    for (auto _ : state) {
        bareSeconds = TimedDraw(bare, framebuffer);
        arithmeticSeconds = TimedDraw(arithmetic, framebuffer);
        tapSeconds = TimedDraw(taps, framebuffer);
        state.SetIterationTime(bareSeconds + arithmeticSeconds + tapSeconds);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
    glDeleteTextures(1, &source);
    for (GLuint program : {bare, arithmetic, taps}) glDeleteProgram(program);

    calibration.barePerPixel = bareSeconds / kFramePixels;
    calibration.fmaPerPixel = std::max(arithmeticSeconds - bareSeconds, 1e-9) / (kFramePixels * kFmaPerPixel);
    calibration.tapPerPixel = std::max(tapSeconds - bareSeconds, 1e-9) / (kFramePixels * kTapsPerPixel);
    calibration.done = true;
    state.counters["bare_ns_per_px"] = calibration.barePerPixel * 1e9;
    state.counters["fma_ps_per_px"] = calibration.fmaPerPixel * 1e12;
    state.counters["tap_ps_per_px"] = calibration.tapPerPixel * 1e12;
    state.counters["tap_in_fma"] = calibration.tapPerPixel / calibration.fmaPerPixel;
    std::printf("calibration: bare RGBA32F pixel %.2f ns, one FMA per pixel %.1f ps, one RGBA32F bilinear tap %.1f ps"
                " (= %.1f FMA)\n",
                calibration.barePerPixel * 1e9, calibration.fmaPerPixel * 1e12, calibration.tapPerPixel * 1e12,
                calibration.tapPerPixel / calibration.fmaPerPixel);
}
BENCHMARK(CalibrationPasses)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// The frame, pass by pass

double nodeStart = 0.0;
std::map<int32_t, double> nodeSeconds;

void ObserveNode(int32_t index, bool finished) {
    glFinish();
    if (!finished) {
        nodeStart = CpuSeconds();
    } else {
        nodeSeconds[index] += CpuSeconds() - nodeStart;
    }
}

int32_t IntInput(Node& node, int32_t i) { return WordToInt(FetchInput(node, i)); }

// The value the node's float inputs give the uniform at `location`: its float
// inputs walked against the program's parameter pairs, as the binding does.
float ParameterValue(ProgramNode& node, int32_t location) {
    const int32_t prog = node.program();
    int32_t pair = ParamTableStart[prog];
    int32_t component = 0;
    for (int32_t k = node.firstParamInput(); k < node.inputCount; ++k) {
        if (node.inputs[k].kind != Float) continue;
        if (ParamTable[pair].location == location) return WordToFloat(FetchInput(node, k));
        if (++component == ParamTable[pair].components) {
            ++pair;
            component = 0;
        }
        if (pair >= ParamTableStart[prog] + ParamTableCount[prog]) break;
    }
    return 0.0f;
}

// Taps of one bokeh line: i = 0.5, 1.5, ... while i < bokeh_maxSize.
double BokehLineTaps(float maxSize) { return maxSize <= 1.0f ? 0.0 : std::ceil(double(maxSize) - 0.5); }

struct PassRow {
    std::string name;
    double cpuSeconds = 0.0;
    PassWork work;
    double evaluations = -1.0;       // field evaluations per pixel, mean
    double evaluationsWarp = -1.0;   // mean of 8 x 4 groups' slowest pixel
};

// Name, taps and bytes of a drawing node, from its program and values.
bool DescribePass(Node* node, PassRow& row) {
    if (dynamic_cast<ClearNode*>(node)) {
        // A clear writes its framebuffer whole: a render target node's
        // colour textures and depth, or the window.
        row.name = "clear";
        row.work.clearOnly = true;
        row.work.pixels = kFramePixels;
        row.work.bytesWritten = 4;
        const int32_t source = node->inputs[node->inputCount - 1].source;
        if (source >= 0) {
            if (auto* target = dynamic_cast<RenderTargetNode*>(TheGraph->nodes[source])) {
                row.name = "clear target";
                row.work.pixels = double(IntInput(*target, 0)) * IntInput(*target, 1);
                row.work.bytesWritten = 16.0 * IntInput(*target, 2) + (IntInput(*target, 3) ? 4 : 0);
            }
        }
        return true;
    }
    auto* program = dynamic_cast<ProgramNode*>(node);
    if (!program) return false;
    PassWork& w = row.work;
    w.pixels = kFramePixels;
    if (auto* pass = dynamic_cast<TargetProgramNode*>(node))
        w.pixels = double(IntInput(*pass, 1)) * IntInput(*pass, 2);
    switch (program->program()) {
        case 0:
            row.name = "mesh into G-buffer";
            w.bytesWritten = 0.0;  // covers a few percent of the pixels; its time is measured
            break;
        case 1:
            row.name = "layer sum";
            w.taps = std::min(4.0, std::floor(double(ParameterValue(*program, 101))));
            w.bytesWritten = 16;
            w.bytesRead = 16 + 16 + 4 + 4;
            break;
        case 2: {
            const float maxSize = ParameterValue(*program, 11);
            row.name = "bokeh gather";
            w.taps = maxSize <= 1.0f ? 1.0 : 2.0 * BokehLineTaps(maxSize) * 2.0;  // a fetch and a filtered tap
            w.bytesWritten = 32;
            w.bytesRead = 16;
            break;
        }
        case 3: {
            const float maxSize = ParameterValue(*program, 11);
            row.name = "bokeh combine";
            w.taps = 2.0 + 2.0 * BokehLineTaps(maxSize);
            w.bytesWritten = 16;
            w.bytesRead = 32;
            break;
        }
        case 4:
            row.name = "lens dirt";
            w.taps = 2;
            w.bytesWritten = 16;
            w.bytesRead = 16;
            break;
        case 5: {
            row.name = "bloom pyramid";
            // Two passes per level, eight levels, each at its own size.
            double pixels = 0.0;
            uint32_t width = uint32_t(IntInput(*program, 1)), height = uint32_t(IntInput(*program, 2));
            for (int level = 0; level < 8; ++level) {
                pixels += 2.0 * double(width) * height;
                if (width * height == 1) break;
                width = std::max(1u, width / 2);
                height = std::max(1u, height / 2);
            }
            w.pixels = pixels;
            w.taps = 17;
            w.bytesWritten = 16;
            w.bytesRead = 16;
            break;
        }
        case 6:
            row.name = "bloom composite";
            w.taps = 9;
            w.bytesWritten = 16;
            w.bytesRead = 16 + 16 * 4.0 / 3.0;
            break;
        case 7:
            row.name = "motion blur";
            w.taps = 12;  // own texel, one gather, ten along the motion
            w.tapBytes = 8;
            w.bytesWritten = 16;
            w.bytesRead = 8;
            break;
        case 8:
            row.name = "temporal AA";
            w.taps = 12;  // own texel, one gather, nine neighbours, the history
            w.bytesWritten = 2 * 8;
            w.bytesRead = 16 + 8;
            break;
        case 9:
            row.name = "grade into window";
            w.taps = 1;
            w.bytesWritten = 4;
            w.bytesRead = 16;
            break;
        case 10:
            if (dynamic_cast<DrawNode*>(node)) {
                row.name = "scene geometry";
                w.bytesWritten = 3 * 16 + 4;  // three colour textures and depth
            } else {
                row.name = "scene lighting";
                w.taps = 4;                    // the G-buffer texels, one unit empty
                w.bytesWritten = 2 * 16;       // the two outputs the pass writes
                w.bytesRead = 3 * 16;
            }
            break;
        default:
            row.name = "program " + std::to_string(program->program());
    }
    return true;
}

// Field evaluations of the scene's geometry pass, per pixel, from the
// counting copy of its program drawn with the node's own parameters.
struct EvaluationCounts {
    double mean = 0.0;
    std::map<std::string, double> groupMax;  // "WxH" -> mean over groups of their slowest pixel
    // What a lower step cap could save at most: per cap, the share of pixels
    // that reach it, the mean evaluations per pixel spent beyond it, and the
    // same for the slowest pixel of each 8 x 4 group (what a GPU pays).
    struct BeyondCap {
        double reaching = 0.0, perPixel = 0.0, perGroup = 0.0;
    };
    std::map<int, BeyondCap> beyondCap;
};

EvaluationCounts CountEvaluations(Node* geometry) {
    EvaluationCounts counts;
    static GLuint counting = 0;
    if (!counting) {
        counting = LinkFullscreen(CountingSceneText(ShaderStageTexts[kSceneFragmentStage]));
        if (!counting) return counts;
    }
    const size_t pixels = size_t(kWidth) * kHeight;
    std::vector<GLuint> zero(pixels + 1, 0);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, buffer);
    glBufferData(GL_SHADER_STORAGE_BUFFER, GLsizeiptr(zero.size() * sizeof(GLuint)), zero.data(), GL_DYNAMIC_READ);
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, kCounterBinding, buffer);
    const GLuint shown = programIds[kSceneProgram];
    programIds[kSceneProgram] = counting;
    geometry->evaluate();
    programIds[kSceneProgram] = shown;
    glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
    std::vector<GLuint> perPixel(pixels + 1);
    const GLsizeiptr bytes = GLsizeiptr(perPixel.size() * sizeof(GLuint));
    if (const void* mapped = glMapBufferRange(GL_SHADER_STORAGE_BUFFER, 0, bytes, GL_MAP_READ_BIT))
        std::memcpy(perPixel.data(), mapped, size_t(bytes));
    glUnmapBuffer(GL_SHADER_STORAGE_BUFFER);
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, kCounterBinding, 0);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    counts.mean = double(perPixel[0]) / double(pixels);
    const auto over = [](GLuint count, int cap) { return count > GLuint(cap) ? double(count - GLuint(cap)) : 0.0; };
    for (int cap : {32, 48, 64, 72}) {
        EvaluationCounts::BeyondCap& figures = counts.beyondCap[cap];
        for (size_t i = 1; i <= pixels; ++i) {
            figures.reaching += perPixel[i] >= GLuint(cap) ? 1.0 : 0.0;
            figures.perPixel += over(perPixel[i], cap);
        }
        figures.reaching /= double(pixels);
        figures.perPixel /= double(pixels);
        int groups = 0;
        for (int y = 0; y < kHeight; y += 4) {
            for (int x = 0; x < kWidth; x += 8) {
                GLuint most = 0;
                for (int dy = 0; dy < 4 && y + dy < kHeight; ++dy)
                    for (int dx = 0; dx < 8 && x + dx < kWidth; ++dx)
                        most = std::max(most, perPixel[1 + size_t(y + dy) * kWidth + x + dx]);
                figures.perGroup += over(most, cap);
                ++groups;
            }
        }
        figures.perGroup /= groups;
    }
    for (auto [w, h] : {std::pair{4, 2}, std::pair{4, 4}, std::pair{8, 4}, std::pair{8, 8}}) {
        double sum = 0.0;
        int groups = 0;
        for (int y = 0; y < kHeight; y += h) {
            for (int x = 0; x < kWidth; x += w) {
                GLuint most = 0;
                for (int dy = 0; dy < h && y + dy < kHeight; ++dy)
                    for (int dx = 0; dx < w && x + dx < kWidth; ++dx)
                        most = std::max(most, perPixel[1 + size_t(y + dy) * kWidth + x + dx]);
                sum += most;
                ++groups;
            }
        }
        counts.groupMax[std::to_string(w) + "x" + std::to_string(h)] = sum / groups;
    }
    return counts;
}

struct BeatResult {
    double beat = 0.0;
    std::array<double, 3> low{}, central{}, high{};
};
std::vector<BeatResult> beatResults;

void FrameCost(benchmark::State& state) {
    std::string error;
    if (!BenchShowStarted(kWidth, kHeight, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!calibration.done) {
        state.SkipWithError("the calibration did not run");
        return;
    }
    const double beat = double(state.range(0));
    const uint32_t clock = uint32_t(beat * kSamplesPerBeat);
    // Two frames before: a fresh graph's first frame fills only its output
    // node, the second makes the targets and has every program compiled for
    // the rasteriser, and both leave the history the measured frame reads.
    for (uint32_t before : {2u, 1u}) {
        SetShowClock(clock - before * kSamplesPerFrame);
        RenderShowFrame();
    }
    glFinish();

    std::vector<PassRow> rows;
    for (auto _ : state) {
        nodeSeconds.clear();
        SetShowClock(clock);
        HookEvaluateObserver(&ObserveNode);
        const double start = CpuSeconds();
        RenderShowFrame();
        glFinish();
        const double frameSeconds = CpuSeconds() - start;
        HookEvaluateObserver(nullptr);
        state.SetIterationTime(frameSeconds);
    }
    Node* geometry = nullptr;
    for (auto [index, seconds] : nodeSeconds) {
        Node* node = TheGraph->nodes[index];
        PassRow row;
        if (!DescribePass(node, row)) continue;
        row.cpuSeconds = seconds;
        if (row.name == "scene geometry") geometry = node;
        rows.push_back(row);
    }
    EvaluationCounts counts;
    if (geometry) counts = CountEvaluations(geometry);

    std::printf("\nbeat %.0f, 1440 x 1080: software renderer CPU time; modelled GPU ms, central (low-high)\n", beat);
    std::printf("%-19s %7s %6s %7s %7s %9s %9s %-24s %-24s %-24s\n", "pass", "cpu_ms", "Mpx", "fma/px", "taps/px",
                "writes/px", "evals/px", "integrated", "GTX 1060 class", "RTX 3060 class");
    BeatResult result;
    result.beat = beat;
    double cpuTotal = 0.0;
    for (PassRow& row : rows) {
        PassWork& w = row.work;
        if (!w.clearOnly && w.pixels > 0) {
            const double fixed = w.pixels * (calibration.barePerPixel + w.taps * calibration.tapPerPixel);
            w.arithmetic = std::max(0.0, row.cpuSeconds - fixed) / (w.pixels * calibration.fmaPerPixel);
        }
        std::string evals = "";
        if (row.name == "scene geometry" && counts.mean > 0) {
            // The software renderer shades 4 x 2 pixels per SIMD group; the
            // GPUs' groups are 32 wide (8 x 4) and stall on their slowest ray.
            w.divergence = counts.groupMax["8x4"] / counts.groupMax["4x2"];
            char text[64];
            std::snprintf(text, sizeof text, "%.1f/%.1f", counts.mean, counts.groupMax["8x4"]);
            evals = text;
        }
        cpuTotal += row.cpuSeconds;
        std::printf("%-19s %7.0f %6.2f %7.0f %7.1f %9.0f %9s", row.name.c_str(), row.cpuSeconds * 1e3, w.pixels * 1e-6,
                    w.arithmetic, w.taps, w.bytesWritten, evals.c_str());
        for (size_t g = 0; g < ReferenceGpus.size(); ++g) {
            const double low = PassMilliseconds(w, ReferenceGpus[g], Optimistic);
            const double central = PassMilliseconds(w, ReferenceGpus[g], Central);
            const double high = PassMilliseconds(w, ReferenceGpus[g], Pessimistic);
            result.low[g] += low;
            result.central[g] += central;
            result.high[g] += high;
            char text[64];
            std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", central, low, high);
            std::printf(" %-24s", text);
        }
        std::printf("\n");
    }
    std::printf("%-19s %7.0f %42s", "frame", cpuTotal * 1e3, "");
    for (size_t g = 0; g < ReferenceGpus.size(); ++g) {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f (%.1f-%.1f)", result.central[g], result.low[g], result.high[g]);
        std::printf(" %-24s", text);
    }
    std::printf("\n");
    if (counts.mean > 0)
        std::printf("field evaluations per pixel: mean %.2f; slowest pixel of each group, mean over groups: 4x2 %.2f,"
                    " 4x4 %.2f, 8x4 %.2f, 8x8 %.2f\n",
                    counts.mean, counts.groupMax["4x2"], counts.groupMax["4x4"], counts.groupMax["8x4"],
                    counts.groupMax["8x8"]);
    for (auto [cap, figures] : counts.beyondCap)
        std::printf("evaluations beyond %d: %.2f%% of pixels reach it; %.3f per pixel, %.3f per 8x4 group's slowest\n",
                    cap, figures.reaching * 100.0, figures.perPixel, figures.perGroup);
    std::fflush(stdout);
    beatResults.push_back(result);
    state.counters["cpu_s"] = cpuTotal;
    state.counters["evaluations_per_px"] = counts.mean;
    state.counters["gtx1060_ms"] = result.central[1];
    state.counters["gtx1060_ms_low"] = result.low[1];
    state.counters["gtx1060_ms_high"] = result.high[1];
}
BENCHMARK(FrameCost)
    ->ArgName("beat")
    ->Arg(16)
    ->Arg(40)
    ->Arg(88)
    ->Arg(116)
    ->Arg(140)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The tracked figure: the worst beat's modelled GTX 1060-class frame time.
void WorstBeat(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(0.0);
    if (beatResults.empty()) {
        state.SkipWithError("no beat was measured");
        return;
    }
    auto worst = std::max_element(beatResults.begin(), beatResults.end(),
                                  [](const auto& a, const auto& b) { return a.central[1] < b.central[1]; });
    std::printf("\nworst beat %.0f, modelled frame time:", worst->beat);
    for (size_t g = 0; g < ReferenceGpus.size(); ++g)
        std::printf("  %s %.1f ms (%.1f-%.1f);", ReferenceGpus[g].name, worst->central[g], worst->low[g],
                    worst->high[g]);
    std::printf("\n");
    state.counters["beat"] = worst->beat;
    state.counters["gtx1060_ms"] = worst->central[1];
    state.counters["gtx1060_ms_low"] = worst->low[1];
    state.counters["gtx1060_ms_high"] = worst->high[1];
}
BENCHMARK(WorstBeat)->Iterations(1)->UseManualTime();

}  // namespace

#pragma once
// The scene's fragment text with a field-evaluation counter spliced in, for
// the benchmarks and the test that keeps the counting variant compiling. The
// geometry pass adds its field evaluations to the total and, where the buffer
// has room for them, keeps each pixel's own count (row by row from the bottom
// left), so a profiler can see how unevenly neighbouring pixels march. The
// counter only counts: the picture is the shipped program's.
#include <string>

// The shader storage binding of the counter's buffer: the total, then one
// count per pixel.
constexpr unsigned FieldCounterBinding = 7;

// Empty when the shipped text no longer has a place the counter fits into.
inline std::string CountingSceneText(const std::string& shipped) {
    struct Splice {
        std::string after;  // the counting code goes right after this text
        std::string code;
    };
    const Splice splices[] = {
        {"#version 430\n",
         "layout (std430, binding=" + std::to_string(FieldCounterBinding) + ") buffer FieldEvaluationCounter {\n"
         "    uint fieldEvaluationTotal;\n"
         "    uint fieldEvaluationsPerPixel[];\n"
         "};\n"
         "uint fieldEvaluations = 0u;\n"},
        {"float F(vec3 p, bool doEvalMaterial, bool evaluateGradient) {\n", "    fieldEvaluations += 1u;\n"},
        {"    deferredPassIndex = int(deferredPassIndexFloat);\n    runPass();\n",
         "    if (deferredPassIndex == GEOMETRY) {\n"
         "        atomicAdd(fieldEvaluationTotal, fieldEvaluations);\n"
         "        int pixelIndex = int(gl_FragCoord.y) * int(round(1.0 / pixelSize.x)) + int(gl_FragCoord.x);\n"
         "        if (pixelIndex < fieldEvaluationsPerPixel.length()) fieldEvaluationsPerPixel[pixelIndex] = "
         "fieldEvaluations;\n"
         "    }\n"},
    };
    std::string text = shipped;
    for (const Splice& splice : splices) {
        const size_t at = text.find(splice.after);
        if (at == std::string::npos || text.find(splice.after, at + 1) != std::string::npos) return {};
        text.insert(at + splice.after.size(), splice.code);
    }
    return text;
}

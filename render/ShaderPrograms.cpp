#include "render/ShaderPrograms.h"

#include "base/Runtime.h"
#include "graph/Graph.h"
#include "shaders/ShaderLibrary.h"

#include <cstdio>
#include <vector>

const StageEntry StageTable[StageTableSize] = {
    {GL_VERTEX_SHADER, &ShaderStageTexts[0]},    {GL_GEOMETRY_SHADER, &ShaderStageTexts[1]},
    {GL_FRAGMENT_SHADER, &ShaderStageTexts[2]},  {GL_VERTEX_SHADER, &ShaderStageTexts[3]},
    {GL_FRAGMENT_SHADER, &ShaderStageTexts[4]},  {GL_VERTEX_SHADER, &ShaderStageTexts[5]},
    {GL_FRAGMENT_SHADER, &ShaderStageTexts[6]},  {GL_VERTEX_SHADER, &ShaderStageTexts[7]},
    {GL_FRAGMENT_SHADER, &ShaderStageTexts[8]},  {GL_VERTEX_SHADER, &ShaderStageTexts[9]},
    {GL_FRAGMENT_SHADER, &ShaderStageTexts[10]}, {GL_VERTEX_SHADER, &ShaderStageTexts[11]},
    {GL_FRAGMENT_SHADER, &ShaderStageTexts[12]}, {GL_VERTEX_SHADER, &ShaderStageTexts[13]},
    {GL_FRAGMENT_SHADER, &ShaderStageTexts[14]}, {GL_VERTEX_SHADER, &ShaderStageTexts[15]},
    {GL_FRAGMENT_SHADER, &ShaderStageTexts[16]}, {GL_VERTEX_SHADER, &ShaderStageTexts[17]},
    {GL_FRAGMENT_SHADER, &ShaderStageTexts[18]}, {GL_VERTEX_SHADER, &ShaderStageTexts[19]},
    {GL_FRAGMENT_SHADER, &ShaderStageTexts[20]}, {GL_VERTEX_SHADER, &ShaderStageTexts[21]},
    {GL_FRAGMENT_SHADER, &ShaderStageTexts[22]},
};

const int32_t StageCounts[ProgramCount] = {3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};

uint32_t programIds[ProgramCount];

namespace {

#ifdef NDEBUG
bool shaderLogsEnabled = false;
#else
bool shaderLogsEnabled = true;
#endif

const char* StageName(GLenum type) {
    switch (type) {
        case GL_VERTEX_SHADER: return "vertex";
        case GL_GEOMETRY_SHADER: return "geometry";
        default: return "fragment";
    }
}

void ReportShaderLog(int programIndex, int stage, GLuint shader) {
    GLint compiled = 0, length = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (compiled && length <= 1) return;
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    std::fprintf(stderr, "program %d, stage %d (%s): %s\n%s\n", programIndex, stage,
                 StageName(StageTable[stage].type), compiled ? "compiled with messages" : "compile failed",
                 log.data());
}

void ReportProgramLog(int programIndex, GLuint program) {
    GLint linked = 0, length = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (linked && length <= 1) return;
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    std::fprintf(stderr, "program %d: %s\n%s\n", programIndex, linked ? "linked with messages" : "link failed",
                 log.data());
}

}  // namespace

void SetShaderLogsEnabled(bool enabled) { shaderLogsEnabled = enabled; }

void CompileProgram(int programIndex, int& stageCursor) {
    const GLuint program = glCreateProgram();
    programIds[programIndex] = program;
    const int end = stageCursor + StageCounts[programIndex];
    for (; stageCursor < end; ++stageCursor) {
        const StageEntry& entry = StageTable[stageCursor];
        const GLuint shader = glCreateShader(entry.type);
        glShaderSource(shader, 1, entry.text, nullptr);
        glCompileShader(shader);
        if (shaderLogsEnabled) ReportShaderLog(programIndex, stageCursor, shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    if (shaderLogsEnabled) ReportProgramLog(programIndex, program);
    glUseProgram(program);
}

namespace {
GrowArray<int32_t>* ActiveUniformList(int programIndex) {
    if (!TheGraph || programIndex < 0 || programIndex >= TheGraph->activeUniforms.count) return nullptr;
    return TheGraph->activeUniforms[programIndex];
}
}  // namespace

void InstallBindingTables() {
    if (!TheGraph) return;
    while (TheGraph->activeUniforms.count < ProgramCount)
        TheGraph->activeUniforms.push(CreateZeroed<GrowArray<int32_t>>());
}

void RecordActiveUniforms(int programIndex) {
    if (!TheGraph) return;
    GrowArray<GrowArray<int32_t>*>& lists = TheGraph->activeUniforms;
    while (lists.count <= programIndex) lists.push(CreateZeroed<GrowArray<int32_t>>());
    if (!lists[programIndex]) lists[programIndex] = CreateZeroed<GrowArray<int32_t>>();
    GrowArray<int32_t>& list = *lists[programIndex];
    list.reset();

    const GLuint program = programIds[programIndex];
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint u = 0; u < count; ++u) {
        char name[256] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(u), sizeof name, &length, &size, &type, name);
        const GLint location = glGetUniformLocation(program, name);
        // Location 0 is never recorded: nothing in the engine writes it.
        if (location > 0) list.push(location);
    }
}

bool HasActiveUniform(int programIndex, int32_t location) {
    const GrowArray<int32_t>* list = ActiveUniformList(programIndex);
    if (!list) return false;
    for (int32_t i = 0; i < list->count; ++i)
        if ((*list)[i] == location) return true;
    return false;
}

void CompileAllPrograms(void (*afterEach)(int programIndex)) {
    InstallBindingTables();
    int stageCursor = 0;
    for (int i = 0; i < ProgramCount; ++i) {
        CompileProgram(i, stageCursor);
        RecordActiveUniforms(i);
        if (afterEach) afterEach(i);
    }
}

/*
 * Builds the eleven GL programs from one flat stage table and records, per program, which uniform
 * locations the linked program reports active. StageTable is consumed in order: StageCounts says
 * how many consecutive entries each program takes, so program 0 takes entries 0 to 2 and each
 * program k above 0 takes entries 2k+1 and 2k+2. CompileAllPrograms first makes sure the Graph has
 * one list per program, then for each index compiles, links and makes it current, fills its list
 * and calls the optional callback. Compile and link messages go to standard error only while
 * logging is on.
 */
#include "render/ShaderPrograms.h"

#include "base/Runtime.h"
#include "graph/Graph.h"
#include "render/ProgramLink.h"
#include "shaders/ShaderLibrary.h"

#include <cstdio>

// Entries 0 to 2 (vertex, geometry, fragment) belong to program 0; every later pair is the vertex
// then fragment stage of one program. Each text field points at an element of ShaderStageTexts and
// is dereferenced when the program is compiled.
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

// The counts sum to 23, matching StageTableSize; changing one count shifts the stages of every
// later program.
const int32_t StageCounts[ProgramCount] = {3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};

// Filled by CompileProgram; an index not compiled yet holds 0 from static initialisation.
uint32_t programIds[ProgramCount];

namespace {

#ifdef NDEBUG
// The build's default; SetShaderLogsEnabled overrides it at run time.
bool shaderLogsEnabled = false;
#else
bool shaderLogsEnabled = true;
#endif

// Any type other than vertex or geometry is reported as fragment.
const char* StageName(GLenum type) {
    switch (type) {
        case GL_VERTEX_SHADER: return "vertex";
        case GL_GEOMETRY_SHADER: return "geometry";
        default: return "fragment";
    }
}

// Prints the messages of one program's stages and link, and their failures.
class LogReport : public ProgramWatch {
public:
    LogReport(int programIndex, int firstStage) : programIndex_(programIndex), firstStage_(firstStage) {}

    // Stays silent when the stage compiled and the info log is empty, since a length of 1 holds
    // only the terminating null. The stage index is relative to the program, so adding firstStage_
    // gives the StageTable index printed: program 2 starts at entry 5, so its second stage prints
    // as stage 6.
    void StageCompiled(int stage, GLuint shader) override {
        GLint compiled = 0, length = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        if (compiled && length <= 1) return;
        const int tableStage = firstStage_ + stage;
        std::fprintf(stderr, "program %d, stage %d (%s): %s\n%s\n", programIndex_, tableStage,
                     StageName(StageTable[tableStage].type), compiled ? "compiled with messages" : "compile failed",
                     ShaderInfoLog(shader).c_str());
    }

    // Same rule as for stages: a successful link with an empty log prints nothing.
    void ProgramLinked(GLuint program) override {
        GLint linked = 0, length = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        if (linked && length <= 1) return;
        std::fprintf(stderr, "program %d: %s\n%s\n", programIndex_, linked ? "linked with messages" : "link failed",
                     ProgramInfoLog(program).c_str());
    }

private:
    int programIndex_;
    int firstStage_;
};

// No program has more stages than the first: vertex, geometry, fragment.
constexpr int MaxStagesPerProgram = 3;

}  // namespace

void SetShaderLogsEnabled(bool enabled) { shaderLogsEnabled = enabled; }

// The cursor must enter at this program's first table entry; compiling out of index order would
// pair the program with the wrong texts. The report is passed only while logging is on, otherwise
// null is passed.
void CompileProgram(int programIndex, int& stageCursor) {
    const GLuint program = glCreateProgram();
    programIds[programIndex] = program;
    const int count = StageCounts[programIndex];
    ProgramStage stages[MaxStagesPerProgram];
    // Copies each entry's type and the text its pointer leads to; count must not exceed
    // MaxStagesPerProgram or the stages array overflows.
    for (int s = 0; s < count; ++s) stages[s] = {StageTable[stageCursor + s].type, *StageTable[stageCursor + s].text};
    LogReport report(programIndex, stageCursor);
    CompileAndLink(program, stages, count, shaderLogsEnabled ? &report : nullptr);
    stageCursor += count;
    // Leaves this program current, so after CompileAllPrograms the last one compiled stays bound.
    glUseProgram(program);
}

namespace {
// Null when there is no Graph, the index is out of range, or no list is installed at that index.
GrowArray<int32_t>* ActiveUniformList(int programIndex) {
    if (!TheGraph || programIndex < 0 || programIndex >= TheGraph->activeUniforms.count) return nullptr;
    return TheGraph->activeUniforms[programIndex];
}
}  // namespace

// Only appends; lists already present are kept, and a Graph that already has ProgramCount or more
// lists is left unchanged.
void InstallBindingTables() {
    if (!TheGraph) return;
    while (TheGraph->activeUniforms.count < ProgramCount)
        TheGraph->activeUniforms.push(CreateZeroed<GrowArray<int32_t>>());
}

// Grows the Graph's list array up to this index and creates a missing list, then empties it before
// refilling, so calling it again replaces the locations rather than appending to them.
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
        // The name comes from glGetActiveUniform with a 256-byte buffer; a location of -1 from the
        // lookup is dropped by the check below.
        const GLint location = glGetUniformLocation(program, name);
        // Location 0 is never recorded: nothing in the engine writes it.
        if (location > 0) list.push(location);
    }
}

// Linear scan of the recorded locations; false for an unknown program, and always false for 0 or a
// negative location since those are never recorded.
bool HasActiveUniform(int programIndex, int32_t location) {
    const GrowArray<int32_t>* list = ActiveUniformList(programIndex);
    if (!list) return false;
    for (int32_t i = 0; i < list->count; ++i)
        if ((*list)[i] == location) return true;
    return false;
}

// The cursor starts at 0 and advances through the table, so programs are compiled strictly from
// index 0 up; afterEach sees each program already current and its list filled.
void CompileAllPrograms(void (*afterEach)(int programIndex)) {
    InstallBindingTables();
    int stageCursor = 0;
    for (int i = 0; i < ProgramCount; ++i) {
        CompileProgram(i, stageCursor);
        RecordActiveUniforms(i);
        if (afterEach) afterEach(i);
    }
}

/*
 * Compiles and links a GL program while an OutcomeRecord watcher, passed to CompileAndLink, writes
 * each stage's compile status and log and the link status and log into the returned
 * CheckedProgram. Once CompileAndLink returns, every shader the watcher saw is detached and
 * deleted. The program name is kept only if every stage reported success and the link succeeded;
 * otherwise it is deleted.
 */
#include "render/CheckedProgram.h"

namespace {

class OutcomeRecord : public ProgramWatch {
public:
    explicit OutcomeRecord(CheckedProgram& result) : result_(result) {}

    void StageCompiled(int stage, GLuint shader) override {
        GLint compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        // The stage index must be below stages.size(), because BuildCheckedProgram sizes
        // result.stages to the stage count before compiling.
        result_.stages[static_cast<size_t>(stage)] = {compiled != 0, ShaderInfoLog(shader)};
        shaders_.push_back(shader);
    }

    void ProgramLinked(GLuint program) override {
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        result_.linked = linked != 0;
        result_.linkLog = ProgramInfoLog(program);
    }

    // A linked program keeps working without its shaders.
    void ReleaseShaders(GLuint program) {
        for (GLuint shader : shaders_) {
            glDetachShader(program, shader);
            glDeleteShader(shader);
        }
    }

private:
    CheckedProgram& result_;
    std::vector<GLuint> shaders_;
};

}  // namespace

CheckedProgram BuildCheckedProgram(const std::vector<ProgramStage>& stages) {
    CheckedProgram result;
    result.stages.resize(stages.size());
    const GLuint program = glCreateProgram();
    OutcomeRecord record(result);
    CompileAndLink(program, stages.data(), static_cast<int>(stages.size()), &record);
    // Shaders are released before the outcome is judged, so they are freed whether the program is
    // kept or deleted.
    record.ReleaseShaders(program);
    bool compiled = true;
    // A stage the watcher never reported keeps its default compiled = false, which causes the
    // program to be deleted. With no stages at all the loop leaves compiled true, and the result
    // then rests on linked.
    for (const StageOutcome& stage : result.stages) compiled = compiled && stage.compiled;
    if (compiled && result.linked)
        result.program = program;
    else
        glDeleteProgram(program);
    return result;
}

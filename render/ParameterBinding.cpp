/*
 * Applies a program node's parameter inputs to its GL program, in input order. Float inputs are
 * grouped by the sizes in the program's uniform pair table and written with glUniform*fv. Texture,
 * image and buffer inputs go to the units in its unit table. The same walk with release binds zero
 * to each unit it bound, so callers pair a binding pass with a release pass around their draw.
 */
#include "render/ParameterBinding.h"

#include "graph/Evaluator.h"
#include "graph/ProgramNode.h"
#include "render/BindingTables.h"
#include "render/GlEntryTable.h"

namespace {

constexpr int32_t FrameNumberLocation = 100;
constexpr int32_t PixelSizeLocation = 1000;

void WriteUniform(const ParamPair& pair, const float* values) {
    // A pair with any other component count writes nothing.
    switch (pair.components) {
        case 1: glUniform1fv(pair.location, 1, values); break;
        case 2: glUniform2fv(pair.location, 1, values); break;
        case 3: glUniform3fv(pair.location, 1, values); break;
        case 4: glUniform4fv(pair.location, 1, values); break;
    }
}

void BindResource(int32_t kind, GLuint unit, GLuint name) {
    switch (kind) {
        case Texture:
            glActiveTexture(GL_TEXTURE0 + unit);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, name);
            break;
        case Texture3D:
            glActiveTexture(GL_TEXTURE0 + unit);
            glEnable(GL_TEXTURE_3D);
            glBindTexture(GL_TEXTURE_3D, name);
            break;
        case Image:
            glBindImageTexture(unit, name, 0, GL_FALSE, 0, GL_READ_WRITE, GL_RGBA16F);
            break;
        case Image3D:
            // Bound as a layered image; unbinding (name 0) is the same call as for Image.
            glBindImageTexture(unit, name, 0, name ? GL_TRUE : GL_FALSE, 0, GL_READ_WRITE, GL_RGBA16F);
            break;
        case Buffer:
            glBindBufferBase(GL_SHADER_STORAGE_BUFFER, unit, name);
            break;
    }
}

}  // namespace

void BindParameters(ProgramNode& node, bool release) {
    const int32_t prog = node.program();
    // An out-of-range or unlinked program binds nothing and leaves the current program unchanged.
    if (prog < 0 || prog >= ProgramCount) return;
    const GLuint program = programIds[prog];
    if (program == 0) return;
    glUseProgram(program);

    int32_t pair = 0, collected = 0, resource = 0;
    float values[4] = {};
    for (int32_t k = node.firstParamInput(); k < node.inputCount; ++k) {
        const int32_t kind = node.inputs[k].kind;
        if (kind == Float) {
            // Floats beyond the program's pairs have nowhere to go.
            if (release || pair >= ParamTableCount[prog]) continue;
            values[collected++] = node.inputFloat(k);
            const ParamPair& target = ParamTable[ParamTableStart[prog] + pair];
            // Floats collect until the current pair's component count is reached. For pairs of 3
            // and 2 components, five consecutive float inputs fill both, and a trailing partial
            // group is never written.
            if (collected == target.components) {
                WriteUniform(target, values);
                ++pair;
                collected = 0;
            }
        } else if (IsUnitKind(kind)) {
            // Resources beyond the program's units are ignored.
            if (resource >= UnitTableCount[prog]) continue;
            // The n-th resource input, counting only unit kinds, takes the n-th entry of the
            // program's unit table, wherever it sits among the floats.
            const auto unit = static_cast<GLuint>(UnitTable[UnitTableStart[prog] + resource]);
            BindResource(kind, unit, release ? 0 : node.input(k));
            ++resource;
        }
    }
}

void SetStandardUniforms(int32_t programIndex, int32_t width, int32_t height) {
    if (HasActiveUniform(programIndex, FrameNumberLocation)) glUniform1i(FrameNumberLocation, FrameNumber);
    if (HasActiveUniform(programIndex, PixelSizeLocation))
        glUniform2f(PixelSizeLocation, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
}

void DrawFullscreenTriangle() { glDrawArrays(GL_TRIANGLE_STRIP, 0, 3); }

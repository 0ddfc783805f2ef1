/*
 * Drives the scene program's passes by hand. `SceneTarget` owns a float render target, an empty
 * vertex array and five input texture slots, and `Draw` binds every slot and draws three vertices
 * into the target. `SceneProgram` links either the library scene program or the scene vertex stage
 * paired with another fragment text. After linking, the library program records every active
 * uniform's value, so `RestoreLinkedUniforms` can return a shared program to that state.
 * `SceneTest::SetUp` links that program once per process and restores it for each later test.
 * `Prepare` must run before `target()` is used.
 */
#include "tests/scene/SceneFixture.h"

#include "shaders/ShaderLibrary.h"
#include "platform/Platform.h"
#include "tests/support/GlTestContext.h"

namespace scenetest {

// The scene program's stages are a vertex-fragment pair, so its fragment text is one entry after
// its first stage.
const char* SceneFragmentText() { return ShaderStageTexts[FirstStage(SceneProgramIndex) + 1]; }

SceneTarget::SceneTarget(int width, int height) : target_(width, height, 4, true) {
    // The vertex array has no attributes. It exists only so a draw call has a vertex array to
    // bind, since the vertex stage must produce its positions by itself.
    glGenVertexArrays(1, &vertexArray_);
}

SceneTarget::~SceneTarget() {
    for (GLuint& input : inputs_)
        if (input) glDeleteTextures(1, &input);
    glDeleteVertexArrays(1, &vertexArray_);
}

void SceneTarget::Clear(const Rgba& value, float depth) {
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    for (int i = 0; i < 4; ++i) glClearBufferfv(GL_COLOR, i, value.data());
    glClearBufferfv(GL_DEPTH, 0, &depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneTarget::SetInput(int unit, const Rgba& texel) {
    // Repeats the one texel over the whole target; a 5x5 target gets 25 copies.
    SetInput(unit, std::vector<Rgba>(static_cast<size_t>(width() * height()), texel));
}

void SceneTarget::SetInput(int unit, const std::vector<Rgba>& texels) {
    // Deletes the unit's previous texture first, so uploading to the same unit again does not keep
    // the old one alive.
    ClearInput(unit);
    inputs_[unit] = MakeTexture(width(), height(), std::vector<float>(&texels[0][0], &texels[0][0] + texels.size() * 4));
}

void SceneTarget::ClearInput(int unit) {
    // Zero marks an empty slot, so clearing a slot twice does nothing.
    if (inputs_[unit]) glDeleteTextures(1, &inputs_[unit]);
    inputs_[unit] = 0;
}

// Unlike a plain fullscreen draw this keeps the target's contents, which the
// clip window relies on, and lets depth through so the GEOMETRY pass's
// depth reaches the depth texture.
void SceneTarget::Draw(GLuint program) {
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glViewport(0, 0, width(), height());
    glEnable(GL_DEPTH_TEST);
    // `GL_ALWAYS` stores every fragment's depth whatever the cleared depth was. The default
    // `GL_LESS` comparison is put back after the draw.
    glDepthFunc(GL_ALWAYS);
    // Binds all five slots, unit 0 included; an empty slot binds texture 0.
    for (int unit = 0; unit < 5; ++unit) BindTexture(unit, inputs_[unit]);
    glUseProgram(program);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
    for (int unit = 0; unit < 5; ++unit) BindTexture(unit, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<Rgba> SceneTarget::Read(int output) const {
    const std::vector<float> values = target_.Read(output);
    std::vector<Rgba> pixels(values.size() / 4);
    // Regroups the flat float list four at a time into one RGBA value per pixel.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = {values[4 * i], values[4 * i + 1], values[4 * i + 2], values[4 * i + 3]};
    return pixels;
}

// Reads the whole output on every call and picks index y*width+x; pixel (2,1) on a 5-wide target
// is index 7.
Rgba SceneTarget::ReadPixel(int output, int x, int y) const { return Read(output)[y * width() + x]; }

float SceneTarget::ReadDepth(int x, int y) const { return target_.ReadDepth()[y * width() + x]; }

SceneProgram::SceneProgram() {
    program_ = LinkLibraryProgram(SceneProgramIndex, log_);
    // Only a program that linked gets a snapshot. The fragment-text constructor takes none, so
    // restoring that program changes nothing.
    if (program_) RememberLinkedUniforms();
}

namespace {

enum class Kind { Float, Int, Matrix4, Other };

struct UniformShape {
    Kind kind;
    int components;
};

// Samplers and bools are read and written through the integer calls. `Kind::Other` marks a type
// the snapshot cannot hold.
UniformShape ShapeOf(GLenum type) {
    switch (type) {
        case GL_FLOAT: return {Kind::Float, 1};
        case GL_FLOAT_VEC2: return {Kind::Float, 2};
        case GL_FLOAT_VEC3: return {Kind::Float, 3};
        case GL_FLOAT_VEC4: return {Kind::Float, 4};
        case GL_FLOAT_MAT4: return {Kind::Matrix4, 16};
        case GL_INT:
        case GL_BOOL:
        case GL_SAMPLER_2D:
        case GL_SAMPLER_3D:
        case GL_SAMPLER_CUBE:
        case GL_SAMPLER_2D_ARRAY: return {Kind::Int, 1};
        case GL_INT_VEC2:
        case GL_BOOL_VEC2: return {Kind::Int, 2};
        case GL_INT_VEC3:
        case GL_BOOL_VEC3: return {Kind::Int, 3};
        case GL_INT_VEC4:
        case GL_BOOL_VEC4: return {Kind::Int, 4};
        default: return {Kind::Other, 0};
    }
}

// Not in the engine's entry table: the engine never reads a uniform back.
using GetUniformFloats = void (*)(GLuint, GLint, GLfloat*);
using GetUniformInts = void (*)(GLuint, GLint, GLint*);

}  // namespace

void SceneProgram::RememberLinkedUniforms() {
    // The two entry points are looked up once per process because the pointers are static.
    static const auto getFloats = reinterpret_cast<GetUniformFloats>(platform::GetGlProcAddress("glGetUniformfv"));
    static const auto getInts = reinterpret_cast<GetUniformInts>(platform::GetGlProcAddress("glGetUniformiv"));
    ASSERT_TRUE(getFloats && getInts) << "no glGetUniformfv or glGetUniformiv";
    GLint count = 0;
    glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    for (GLuint index = 0; index < static_cast<GLuint>(count); ++index) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program_, index, sizeof name, &length, &size, &type, name);
        const UniformShape shape = ShapeOf(type);
        ASSERT_NE(shape.kind, Kind::Other) << "uniform " << name << " of a type the fixture cannot restore: " << type;
        std::string base(name, static_cast<size_t>(length));
        // The driver reports an array uniform as `name[0]` with size > 1. Stripping that suffix
        // lets each element be queried by its own index, so `lights[0]` with size 3 gives
        // `lights[0]`, `lights[1]` and `lights[2]`.
        if (base.size() > 3 && base.compare(base.size() - 3, 3, "[0]") == 0) base.resize(base.size() - 3);
        for (GLint element = 0; element < size; ++element) {
            const std::string elementName = size > 1 ? base + "[" + std::to_string(element) + "]" : base;
            UniformValue value{glGetUniformLocation(program_, elementName.c_str()), type, {}, {}};
            // Elements the linker removed have location -1 and are skipped.
            if (value.location < 0) continue;
            if (shape.kind == Kind::Int)
                getInts(program_, value.location, value.ints.data());
            else
                getFloats(program_, value.location, value.floats.data());
            linked_.push_back(value);
        }
    }
}

void SceneProgram::RestoreLinkedUniforms() {
    // `glUniform*` writes to the program in use, so the program is bound for the loop and unbound
    // afterwards.
    glUseProgram(program_);
    for (const UniformValue& u : linked_) {
        const UniformShape shape = ShapeOf(u.type);
        const GLfloat* f = u.floats.data();
        const GLint* i = u.ints.data();
        // Each element was stored separately, so each one is written back with a count of 1 by the
        // call that matches its type.
        if (shape.kind == Kind::Matrix4) glUniformMatrix4fv(u.location, 1, GL_FALSE, f);
        if (shape.kind == Kind::Float) {
            if (shape.components == 1) glUniform1fv(u.location, 1, f);
            if (shape.components == 2) glUniform2fv(u.location, 1, f);
            if (shape.components == 3) glUniform3fv(u.location, 1, f);
            if (shape.components == 4) glUniform4fv(u.location, 1, f);
        }
        if (shape.kind == Kind::Int) {
            if (shape.components == 1) glUniform1iv(u.location, 1, i);
            if (shape.components == 2) glUniform2iv(u.location, 1, i);
            if (shape.components == 3) glUniform3iv(u.location, 1, i);
            if (shape.components == 4) glUniform4iv(u.location, 1, i);
        }
    }
    glUseProgram(0);
}

SceneProgram::SceneProgram(const char* fragmentText) {
    program_ = LinkStages({{GL_VERTEX_SHADER, ShaderStageTexts[FirstStage(SceneProgramIndex)]},
                           {GL_FRAGMENT_SHADER, fragmentText}},
                          log_);
}

SceneProgram::~SceneProgram() {
    if (program_) glDeleteProgram(program_);
}

void SceneProgram::Set(int location, float x) {
    // The program is bound only for this one write and then unbound. The `Set` overloads leave
    // nothing bound for `Draw`, which binds the program itself.
    glUseProgram(program_);
    glUniform1f(location, x);
    glUseProgram(0);
}

void SceneProgram::Set(int location, float x, float y) {
    glUseProgram(program_);
    glUniform2f(location, x, y);
    glUseProgram(0);
}

void SceneProgram::Set(int location, float x, float y, float z) {
    glUseProgram(program_);
    glUniform3f(location, x, y, z);
    glUseProgram(0);
}

void SceneProgram::Set(int location, float x, float y, float z, float w) {
    glUseProgram(program_);
    glUniform4f(location, x, y, z, w);
    glUseProgram(0);
}

void SceneProgram::Camera(const std::array<float, 3>& pos, const std::array<float, 3>& dir,
                          const std::array<float, 3>& up, float fovDegrees) {
    // Writes four separate uniforms: position, direction, up vector and field of view.
    Set(loc::camPos, pos[0], pos[1], pos[2]);
    Set(loc::camDir, dir[0], dir[1], dir[2]);
    Set(loc::camUp, up[0], up[1], up[2]);
    Set(loc::camFov, fovDegrees);
}

void SceneProgram::PixelSize(const SceneTarget& target) {
    // A 5x3 target gives (0.2, 0.333).
    Set(loc::pixelSize, 1.0f / static_cast<float>(target.width()), 1.0f / static_cast<float>(target.height()));
}

// The pass index is sent as a float uniform.
void SceneProgram::Pass(int index) { Set(loc::passIndex, static_cast<float>(index)); }

namespace {
// Never deleted: the process's end takes it with its context.
SceneProgram* sharedProgram = nullptr;
}  // namespace

void SceneTest::SetUp() {
    ASSERT_TRUE(RequireGlContext());
    // The first test links the program, and every later test restores its uniforms to their linked
    // values. The pointer is shared and not owned by the fixture.
    if (sharedProgram)
        sharedProgram->RestoreLinkedUniforms();
    else
        sharedProgram = new SceneProgram();
    programStorage = sharedProgram;
    ASSERT_NE(program().id(), 0u) << program().log();
}


void SceneTest::Prepare(int width, int height) {
    // Replaces any earlier target and writes its pixel size, so it must follow `SetUp`.
    targetStorage = std::make_unique<SceneTarget>(width, height);
    program().PixelSize(target());
}

}  // namespace scenetest

/*
 * Decides, from a context's reported versions and extensions, whether the player may use an entry
 * point and under which name. ProvidedGlName maps the three wgl names onto EGL or GLX counterparts
 * according to the facts' egl flag, and looks every other name up in a fixed table of first core
 * version and bringing extension; a name absent from the table passes unchanged. ListHasToken does
 * the whole-word matching that the extension callbacks are built on.
 */
#include "platform/linux/GlNameAvailability.h"

#include <cstring>

namespace platform::sdl {
namespace {

// The first core version that has the name, and the extension that brings
// the same name to an older context (null: none does).
struct GlNameSource {
    // Compared with strcmp, so only the exact entry-point name matches.
    const char* name;
    // Core version as major.minor, compared by VersionAtLeast: a 3.0 context meets a 2.0 row, a
    // 1.4 context does not meet a 1.5 one.
    int major;
    int minor;
    const char* extension;
};

// A major above any GL release, so VersionAtLeast never passes it and the debug-output and
// robustness rows depend on their extension alone.
constexpr int NoCoreVersion = 99;

// Searched in order and the first row with a matching name decides. Rows with a null extension are
// available only from their core version: glUniform1ui on a 2.1 context is refused.
constexpr GlNameSource GlNameSources[] = {
    {"glDeleteVertexArrays", 3, 0, "GL_ARB_vertex_array_object"},
    {"glBlendEquation", 1, 4, "GL_ARB_imaging"},
    {"glDetachShader", 2, 0, nullptr},
    {"glCreateShader", 2, 0, nullptr},
    {"glCreateProgram", 2, 0, nullptr},
    {"glShaderSource", 2, 0, nullptr},
    {"glCompileShader", 2, 0, nullptr},
    {"glAttachShader", 2, 0, nullptr},
    {"glLinkProgram", 2, 0, nullptr},
    {"glUseProgram", 2, 0, nullptr},
    {"glGetShaderInfoLog", 2, 0, nullptr},
    {"glGetShaderiv", 2, 0, nullptr},
    {"glGetProgramiv", 2, 0, nullptr},
    {"glGetProgramBinary", 4, 1, "GL_ARB_get_program_binary"},
    {"glGetProgramInfoLog", 2, 0, nullptr},
    {"glProgramParameteri", 4, 1, "GL_ARB_get_program_binary"},
    {"glGetActiveUniform", 2, 0, nullptr},
    {"glGetUniformLocation", 2, 0, nullptr},
    {"glUniform1i", 2, 0, nullptr},
    {"glUniform1iv", 2, 0, nullptr},
    {"glUniform2i", 2, 0, nullptr},
    {"glUniform2iv", 2, 0, nullptr},
    {"glUniform3i", 2, 0, nullptr},
    {"glUniform3iv", 2, 0, nullptr},
    {"glUniform4i", 2, 0, nullptr},
    {"glUniform4iv", 2, 0, nullptr},
    {"glUniform1ui", 3, 0, nullptr},
    {"glUniform1uiv", 3, 0, nullptr},
    {"glUniform2ui", 3, 0, nullptr},
    {"glUniform2uiv", 3, 0, nullptr},
    {"glUniform3ui", 3, 0, nullptr},
    {"glUniform3uiv", 3, 0, nullptr},
    {"glUniform4ui", 3, 0, nullptr},
    {"glUniform4uiv", 3, 0, nullptr},
    {"glUniform1f", 2, 0, nullptr},
    {"glUniform1fv", 2, 0, nullptr},
    {"glUniform2f", 2, 0, nullptr},
    {"glUniform2fv", 2, 0, nullptr},
    {"glUniform3f", 2, 0, nullptr},
    {"glUniform3fv", 2, 0, nullptr},
    {"glUniform4f", 2, 0, nullptr},
    {"glUniform4fv", 2, 0, nullptr},
    {"glUniformMatrix3fv", 2, 0, nullptr},
    {"glUniformMatrix4fv", 2, 0, nullptr},
    {"glTexImage3D", 1, 2, nullptr},
    {"glGenBuffers", 1, 5, nullptr},
    {"glDeleteBuffers", 1, 5, nullptr},
    {"glBufferData", 1, 5, nullptr},
    {"glBindBuffer", 1, 5, nullptr},
    {"glBindBufferBase", 3, 0, "GL_ARB_uniform_buffer_object"},
    {"glMapBuffer", 1, 5, nullptr},
    {"glUnmapBuffer", 1, 5, nullptr},
    {"glMapBufferRange", 3, 0, "GL_ARB_map_buffer_range"},
    {"glClearBufferData", 4, 3, "GL_ARB_clear_buffer_object"},
    {"glClearBufferSubData", 4, 3, "GL_ARB_clear_buffer_object"},
    {"glCopyBufferSubData", 3, 1, "GL_ARB_copy_buffer"},
    {"glClearBufferfv", 3, 0, nullptr},
    {"glClearBufferiv", 3, 0, nullptr},
    {"glClearBufferuiv", 3, 0, nullptr},
    {"glGenerateMipmap", 3, 0, "GL_ARB_framebuffer_object"},
    {"glActiveTexture", 1, 3, nullptr},
    {"glTexBuffer", 3, 1, nullptr},
    {"glDeleteFramebuffers", 3, 0, "GL_ARB_framebuffer_object"},
    {"glTexStorage2D", 4, 2, "GL_ARB_texture_storage"},
    {"glTexStorage3D", 4, 2, "GL_ARB_texture_storage"},
    {"glBlendEquationSeparate", 2, 0, nullptr},
    {"glTexSubImage3D", 1, 2, nullptr},
    {"glVertexAttrib2f", 2, 0, nullptr},
    {"glCopyImageSubData", 4, 3, "GL_ARB_copy_image"},
    {"glCheckFramebufferStatus", 3, 0, "GL_ARB_framebuffer_object"},
    {"glFramebufferRenderbuffer", 3, 0, "GL_ARB_framebuffer_object"},
    {"glFramebufferTexture", 3, 2, nullptr},
    {"glFramebufferTexture2D", 3, 0, "GL_ARB_framebuffer_object"},
    {"glFramebufferTexture3D", 3, 0, "GL_ARB_framebuffer_object"},
    {"glBindFramebuffer", 3, 0, "GL_ARB_framebuffer_object"},
    {"glGenFramebuffers", 3, 0, "GL_ARB_framebuffer_object"},
    {"glBindRenderbuffer", 3, 0, "GL_ARB_framebuffer_object"},
    {"glGenRenderbuffers", 3, 0, "GL_ARB_framebuffer_object"},
    {"glDrawBuffers", 2, 0, nullptr},
    {"glRenderbufferStorage", 3, 0, "GL_ARB_framebuffer_object"},
    {"glPointParameterfv", 1, 4, nullptr},
    {"glPointParameterf", 1, 4, nullptr},
    {"glBindFragDataLocation", 3, 0, nullptr},
    {"glBindVertexArray", 3, 0, "GL_ARB_vertex_array_object"},
    {"glVertexAttribPointer", 2, 0, nullptr},
    {"glVertexAttribIPointer", 3, 0, nullptr},
    {"glEnableVertexAttribArray", 2, 0, nullptr},
    {"glDisableVertexAttribArray", 2, 0, nullptr},
    {"glGetAttribLocation", 2, 0, nullptr},
    {"glGenVertexArrays", 3, 0, "GL_ARB_vertex_array_object"},
    {"glDeleteProgram", 2, 0, nullptr},
    {"glDeleteShader", 2, 0, nullptr},
    {"glDrawElementsIndirect", 4, 0, "GL_ARB_draw_indirect"},
    {"glGenTransformFeedbacks", 4, 0, "GL_ARB_transform_feedback2"},
    {"glDeleteTransformFeedbacks", 4, 0, "GL_ARB_transform_feedback2"},
    {"glBindTransformFeedback", 4, 0, "GL_ARB_transform_feedback2"},
    {"glIsTransformFeedback", 4, 0, "GL_ARB_transform_feedback2"},
    {"glBeginTransformFeedback", 3, 0, nullptr},
    {"glEndTransformFeedback", 3, 0, nullptr},
    {"glPauseTransformFeedback", 4, 0, "GL_ARB_transform_feedback2"},
    {"glResumeTransformFeedback", 4, 0, "GL_ARB_transform_feedback2"},
    {"glTransformFeedbackVaryings", 3, 0, nullptr},
    {"glPatchParameteri", 4, 0, "GL_ARB_tessellation_shader"},
    {"glGenQueries", 1, 5, nullptr},
    {"glDeleteQueries", 1, 5, nullptr},
    {"glBeginQuery", 1, 5, nullptr},
    {"glEndQuery", 1, 5, nullptr},
    {"glQueryCounter", 3, 3, "GL_ARB_timer_query"},
    {"glGetQueryObjectiv", 1, 5, nullptr},
    {"glGetQueryObjectuiv", 1, 5, nullptr},
    {"glGetQueryObjectui64v", 3, 3, "GL_ARB_timer_query"},
    {"glBindImageTexture", 4, 2, "GL_ARB_shader_image_load_store"},
    {"glDispatchCompute", 4, 3, "GL_ARB_compute_shader"},
    {"glDispatchComputeIndirect", 4, 3, "GL_ARB_compute_shader"},
    {"glMemoryBarrier", 4, 2, "GL_ARB_shader_image_load_store"},
    {"glValidateProgram", 2, 0, nullptr},
    {"glDebugMessageControlARB", NoCoreVersion, 0, "GL_ARB_debug_output"},
    {"glDebugMessageCallbackARB", NoCoreVersion, 0, "GL_ARB_debug_output"},
    {"glDebugMessageInsertARB", NoCoreVersion, 0, "GL_ARB_debug_output"},
    {"glGetFramebufferAttachmentParameteriv", 3, 0, "GL_ARB_framebuffer_object"},
    {"glGetnTexImageARB", NoCoreVersion, 0, "GL_ARB_robustness"},
};

// An unset callback, as in facts that were never filled, counts as no extension rather than
// throwing bad_function_call.
bool HasExtension(const std::function<bool(const char*)>& has, const char* extension) {
    return has && has(extension);
}

// Compares major first, then minor: 4.1 meets 3.3 though its minor is smaller, while 3.2 does not
// meet 3.3.
bool VersionAtLeast(int major, int minor, int wantedMajor, int wantedMinor) {
    return major > wantedMajor || (major == wantedMajor && minor >= wantedMinor);
}

// Tried in this order, so a context listing both the EXT and MESA extensions gets
// glXSwapIntervalEXT; with none listed the result is null.
const char* ProvidedSwapIntervalName(const GlContextFacts& facts) {
    if (HasExtension(facts.hasGlxExtension, "GLX_EXT_swap_control")) return "glXSwapIntervalEXT";
    if (HasExtension(facts.hasGlxExtension, "GLX_MESA_swap_control")) return "glXSwapIntervalMESA";
    if (HasExtension(facts.hasGlxExtension, "GLX_SGI_swap_control")) return "glXSwapIntervalSGI";
    return nullptr;
}

// EGL 1.4 has a config chooser and a swap interval of its own; asking for a
// context version needs 1.5 or the extension that brought it.
const char* ProvidedEglName(const char* name, const GlContextFacts& facts) {
    // EGL 1.5 passes on its version alone; EGL 1.4 needs EGL_KHR_create_context, and 1.4 without
    // it gives null.
    if (std::strcmp(name, "wglCreateContextAttribsARB") == 0)
        return VersionAtLeast(facts.glxMajor, facts.glxMinor, 1, 5) ||
                       HasExtension(facts.hasGlxExtension, "EGL_KHR_create_context")
                   ? "eglCreateContext"
                   : nullptr;
    // These two are mapped whatever EGL version was read.
    if (std::strcmp(name, "wglChoosePixelFormatARB") == 0) return "eglChooseConfig";
    if (std::strcmp(name, "wglSwapIntervalEXT") == 0) return "eglSwapInterval";
    // Any other wgl name comes back unchanged under EGL.
    return name;
}

}  // namespace

const char* ProvidedGlName(const char* name, const GlContextFacts& facts) {
    const bool windowSystemName = std::strncmp(name, "wgl", 3) == 0;
    // Under EGL the wgl names never reach the GLX checks below; under GLX they fall through to
    // them.
    if (windowSystemName && facts.egl) return ProvidedEglName(name, facts);
    // The attribute-taking context call exists only with GLX_ARB_create_context; the GLX version
    // is not consulted.
    if (std::strcmp(name, "wglCreateContextAttribsARB") == 0)
        return HasExtension(facts.hasGlxExtension, "GLX_ARB_create_context") ? "glXCreateContextAttribsARB" : nullptr;
    // GLX 1.2 gives null, GLX 1.4 gives glXChooseFBConfig.
    if (std::strcmp(name, "wglChoosePixelFormatARB") == 0)
        return VersionAtLeast(facts.glxMajor, facts.glxMinor, 1, 3) ? "glXChooseFBConfig" : nullptr;
    if (std::strcmp(name, "wglSwapIntervalEXT") == 0) return ProvidedSwapIntervalName(facts);
    // The core version is checked first, then the bringing extension: glBlendEquation on GL 1.3
    // with GL_ARB_imaging returns the name, on GL 1.3 without it null, on GL 1.4 the name whatever
    // the extensions.
    for (const GlNameSource& source : GlNameSources) {
        if (std::strcmp(name, source.name) != 0) continue;
        if (VersionAtLeast(facts.glMajor, facts.glMinor, source.major, source.minor)) return name;
        if (source.extension != nullptr && HasExtension(facts.hasGlExtension, source.extension)) return name;
        // A matching row that neither test satisfies ends the search with null; later rows are not
        // looked at.
        return nullptr;
    }
    // Unlisted names, including other wgl or GLX names under GLX, are not judged and pass
    // unchanged.
    return name;
}

bool ListHasToken(const char* list, const char* token) {
    // A null list means the context gave none, and an empty token would match anywhere, so both
    // give false.
    if (list == nullptr || *token == '\0') return false;
    const size_t length = std::strlen(token);
    // Searching again one character past each hit finds a later whole word after a partial one:
    // "GL_ARB_imaging" is found in "GL_ARB_imaging_x GL_ARB_imaging" at its second occurrence.
    for (const char* at = std::strstr(list, token); at != nullptr; at = std::strstr(at + 1, token)) {
        // A hit counts only at the list's start or right after a blank.
        const bool startsWord = at == list || at[-1] == ' ';
        // It must also end at a blank or the list's end, so "GL_ARB_copy" does not match
        // "GL_ARB_copy_buffer".
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

}  // namespace platform::sdl

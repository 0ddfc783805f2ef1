/*
 * Resolves, in array order, the address of each named GL entry point through a lookup function and
 * stores it in the slot with the same index, which the header's macros read. The name order here
 * fixes every macro's slot. A failed lookup stops resolution at that name; the start-up loader
 * then shows it and ends the process.
 */
#include "render/GlEntryTable.h"

#include "platform/Platform.h"

// Position i must be the name whose macro reads GlEntryAddresses[i]. The first three are wgl
// entries with no macro, yet they still have to resolve for start-up to continue.
const char* const GlEntryNames[GlEntryCount] = {
    "wglCreateContextAttribsARB", "wglChoosePixelFormatARB", "wglSwapIntervalEXT", "glDeleteVertexArrays",
    "glBlendEquation", "glDetachShader", "glCreateShader", "glCreateProgram",
    "glShaderSource", "glCompileShader", "glAttachShader", "glLinkProgram",
    "glUseProgram", "glGetShaderInfoLog", "glGetShaderiv", "glGetProgramiv",
    "glGetProgramBinary", "glGetProgramInfoLog", "glProgramParameteri", "glGetActiveUniform",
    "glGetUniformLocation", "glUniform1i", "glUniform1iv", "glUniform2i",
    "glUniform2iv", "glUniform3i", "glUniform3iv", "glUniform4i",
    "glUniform4iv", "glUniform1ui", "glUniform1uiv", "glUniform2ui",
    "glUniform2uiv", "glUniform3ui", "glUniform3uiv", "glUniform4ui",
    "glUniform4uiv", "glUniform1f", "glUniform1fv", "glUniform2f",
    "glUniform2fv", "glUniform3f", "glUniform3fv", "glUniform4f",
    "glUniform4fv", "glUniformMatrix3fv", "glUniformMatrix4fv", "glTexImage3D",
    "glGenBuffers", "glDeleteBuffers", "glBufferData", "glBindBuffer",
    "glBindBufferBase", "glMapBuffer", "glUnmapBuffer", "glMapBufferRange",
    "glClearBufferData", "glClearBufferSubData", "glCopyBufferSubData", "glClearBufferfv",
    "glClearBufferiv", "glClearBufferuiv", "glGenerateMipmap", "glActiveTexture",
    "glTexBuffer", "glDeleteFramebuffers", "glTexStorage2D", "glTexStorage3D",
    "glBlendEquationSeparate", "glTexSubImage3D", "glVertexAttrib2f", "glCopyImageSubData",
    "glCheckFramebufferStatus", "glFramebufferRenderbuffer", "glFramebufferTexture", "glFramebufferTexture2D",
    "glFramebufferTexture3D", "glBindFramebuffer", "glGenFramebuffers", "glBindRenderbuffer",
    "glGenRenderbuffers", "glDrawBuffers", "glRenderbufferStorage", "glPointParameterfv",
    "glPointParameterf", "glBindFragDataLocation", "glBindVertexArray", "glVertexAttribPointer",
    "glVertexAttribIPointer", "glEnableVertexAttribArray", "glDisableVertexAttribArray", "glGetAttribLocation",
    "glGenVertexArrays", "glDeleteProgram", "glDeleteShader", "glDrawElementsIndirect",
    "glGenTransformFeedbacks", "glDeleteTransformFeedbacks", "glBindTransformFeedback", "glIsTransformFeedback",
    "glBeginTransformFeedback", "glEndTransformFeedback", "glPauseTransformFeedback", "glResumeTransformFeedback",
    "glTransformFeedbackVaryings", "glPatchParameteri", "glGenQueries", "glDeleteQueries",
    "glBeginQuery", "glEndQuery", "glQueryCounter", "glGetQueryObjectiv",
    "glGetQueryObjectuiv", "glGetQueryObjectui64v", "glBindImageTexture", "glDispatchCompute",
    "glDispatchComputeIndirect", "glMemoryBarrier", "glValidateProgram", "glDebugMessageControlARB",
    "glDebugMessageCallbackARB", "glDebugMessageInsertARB", "glGetFramebufferAttachmentParameteriv", "glGetnTexImageARB",
};

// Being a global, the array starts out all null, and slots stay null until ResolveGlEntryPoints
// reaches them.
void* GlEntryAddresses[GlEntryCount];

const char* ResolveGlEntryPoints(GlEntryLookup lookup) {
    for (int i = 0; i < GlEntryCount; ++i) {
        GlEntryAddresses[i] = lookup(GlEntryNames[i]);
        // The scan stops here, so slots after a failing name keep whatever they held before.
        if (GlEntryAddresses[i] == nullptr) return GlEntryNames[i];
    }
    return nullptr;
}

void LoadGlEntryPoints() {
    // The platform's GL lookup is used, so a current context must exist before this runs.
    const char* missing = ResolveGlEntryPoints(platform::GetGlProcAddress);
    if (missing == nullptr) return;
    platform::ShowMessageBox(MissingGlEntryText, missing);
    // The process ends with code 0 even though loading failed.
    platform::ExitProcess(0);
}

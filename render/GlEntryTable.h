/*
 * Declares a table of GL entry-point names and a parallel array of their addresses, and defines
 * each standard GL name as a cast of one slot to its glext.h function-pointer type.
 * LoadGlEntryPoints fills the slots once. After that, a call such as glUseProgram(p) reads slot
 * 12, casts it and calls it. The names in slots 0 to 2 are resolved but get no macro here. Any
 * macro used before the table is filled reads a null slot.
 */
#pragma once
// Every GL entry point newer than OpenGL 1.1 is called through this table,
// which start-up fills once with the current context's addresses.
#include <cstdint>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif
#include <GL/gl.h>
#include <GL/glext.h>

// Must equal the number of names in GlEntryNames. Extra names fail to compile. Too few names leave
// null names at the end, and ResolveGlEntryPoints would pass those to the lookup.
constexpr int GlEntryCount = 124;
extern const char* const GlEntryNames[GlEntryCount];
// After a failed resolve, the slots past the failing name are null, or hold earlier addresses if
// the table had been filled before.
extern void* GlEntryAddresses[GlEntryCount];

// Shown, with the missing name as the caption, when an entry cannot be resolved.
constexpr const char* MissingGlEntryText = "OpenGL function pointer unavailable.";

// Resolves the whole table; the first name the context lacks is shown in a
// message box and ends the process with code 0.
void LoadGlEntryPoints();

// Fills the table in order through `lookup` and stops at the first name it
// cannot resolve, which it returns (null: every entry resolved). Later
// entries are neither looked up nor changed.
using GlEntryLookup = void* (*)(const char* name);
const char* ResolveGlEntryPoints(GlEntryLookup lookup);

// The standard GL names, routed through the table.
#define glDeleteVertexArrays (reinterpret_cast<PFNGLDELETEVERTEXARRAYSPROC>(GlEntryAddresses[3]))
// Each macro's index must equal the position of the same name in GlEntryNames, and nothing checks
// that the two agree. Reordering the name list without renumbering these macros makes each call
// jump to a different function through the wrong pointer type.
#define glBlendEquation (reinterpret_cast<PFNGLBLENDEQUATIONPROC>(GlEntryAddresses[4]))
#define glDetachShader (reinterpret_cast<PFNGLDETACHSHADERPROC>(GlEntryAddresses[5]))
#define glCreateShader (reinterpret_cast<PFNGLCREATESHADERPROC>(GlEntryAddresses[6]))
#define glCreateProgram (reinterpret_cast<PFNGLCREATEPROGRAMPROC>(GlEntryAddresses[7]))
#define glShaderSource (reinterpret_cast<PFNGLSHADERSOURCEPROC>(GlEntryAddresses[8]))
#define glCompileShader (reinterpret_cast<PFNGLCOMPILESHADERPROC>(GlEntryAddresses[9]))
#define glAttachShader (reinterpret_cast<PFNGLATTACHSHADERPROC>(GlEntryAddresses[10]))
#define glLinkProgram (reinterpret_cast<PFNGLLINKPROGRAMPROC>(GlEntryAddresses[11]))
// Every use expands to a fresh read of its slot. A later ResolveGlEntryPoints with another lookup
// therefore redirects every call site at once.
#define glUseProgram (reinterpret_cast<PFNGLUSEPROGRAMPROC>(GlEntryAddresses[12]))
#define glGetShaderInfoLog (reinterpret_cast<PFNGLGETSHADERINFOLOGPROC>(GlEntryAddresses[13]))
#define glGetShaderiv (reinterpret_cast<PFNGLGETSHADERIVPROC>(GlEntryAddresses[14]))
#define glGetProgramiv (reinterpret_cast<PFNGLGETPROGRAMIVPROC>(GlEntryAddresses[15]))
#define glGetProgramBinary (reinterpret_cast<PFNGLGETPROGRAMBINARYPROC>(GlEntryAddresses[16]))
#define glGetProgramInfoLog (reinterpret_cast<PFNGLGETPROGRAMINFOLOGPROC>(GlEntryAddresses[17]))
#define glProgramParameteri (reinterpret_cast<PFNGLPROGRAMPARAMETERIPROC>(GlEntryAddresses[18]))
#define glGetActiveUniform (reinterpret_cast<PFNGLGETACTIVEUNIFORMPROC>(GlEntryAddresses[19]))
#define glGetUniformLocation (reinterpret_cast<PFNGLGETUNIFORMLOCATIONPROC>(GlEntryAddresses[20]))
// Slots 21 to 44 hold the uniform setters in the order 1i, 1iv, 2i and so on through 4iv, then the
// same eight for ui and for f. The v forms take a count and a pointer; the others take values.
#define glUniform1i (reinterpret_cast<PFNGLUNIFORM1IPROC>(GlEntryAddresses[21]))
#define glUniform1iv (reinterpret_cast<PFNGLUNIFORM1IVPROC>(GlEntryAddresses[22]))
#define glUniform2i (reinterpret_cast<PFNGLUNIFORM2IPROC>(GlEntryAddresses[23]))
#define glUniform2iv (reinterpret_cast<PFNGLUNIFORM2IVPROC>(GlEntryAddresses[24]))
#define glUniform3i (reinterpret_cast<PFNGLUNIFORM3IPROC>(GlEntryAddresses[25]))
#define glUniform3iv (reinterpret_cast<PFNGLUNIFORM3IVPROC>(GlEntryAddresses[26]))
#define glUniform4i (reinterpret_cast<PFNGLUNIFORM4IPROC>(GlEntryAddresses[27]))
#define glUniform4iv (reinterpret_cast<PFNGLUNIFORM4IVPROC>(GlEntryAddresses[28]))
#define glUniform1ui (reinterpret_cast<PFNGLUNIFORM1UIPROC>(GlEntryAddresses[29]))
#define glUniform1uiv (reinterpret_cast<PFNGLUNIFORM1UIVPROC>(GlEntryAddresses[30]))
#define glUniform2ui (reinterpret_cast<PFNGLUNIFORM2UIPROC>(GlEntryAddresses[31]))
#define glUniform2uiv (reinterpret_cast<PFNGLUNIFORM2UIVPROC>(GlEntryAddresses[32]))
#define glUniform3ui (reinterpret_cast<PFNGLUNIFORM3UIPROC>(GlEntryAddresses[33]))
#define glUniform3uiv (reinterpret_cast<PFNGLUNIFORM3UIVPROC>(GlEntryAddresses[34]))
#define glUniform4ui (reinterpret_cast<PFNGLUNIFORM4UIPROC>(GlEntryAddresses[35]))
#define glUniform4uiv (reinterpret_cast<PFNGLUNIFORM4UIVPROC>(GlEntryAddresses[36]))
#define glUniform1f (reinterpret_cast<PFNGLUNIFORM1FPROC>(GlEntryAddresses[37]))
#define glUniform1fv (reinterpret_cast<PFNGLUNIFORM1FVPROC>(GlEntryAddresses[38]))
#define glUniform2f (reinterpret_cast<PFNGLUNIFORM2FPROC>(GlEntryAddresses[39]))
#define glUniform2fv (reinterpret_cast<PFNGLUNIFORM2FVPROC>(GlEntryAddresses[40]))
#define glUniform3f (reinterpret_cast<PFNGLUNIFORM3FPROC>(GlEntryAddresses[41]))
#define glUniform3fv (reinterpret_cast<PFNGLUNIFORM3FVPROC>(GlEntryAddresses[42]))
#define glUniform4f (reinterpret_cast<PFNGLUNIFORM4FPROC>(GlEntryAddresses[43]))
#define glUniform4fv (reinterpret_cast<PFNGLUNIFORM4FVPROC>(GlEntryAddresses[44]))
// Slots 45 and 46 take a count, a transpose flag and a pointer to column-major floats.
#define glUniformMatrix3fv (reinterpret_cast<PFNGLUNIFORMMATRIX3FVPROC>(GlEntryAddresses[45]))
#define glUniformMatrix4fv (reinterpret_cast<PFNGLUNIFORMMATRIX4FVPROC>(GlEntryAddresses[46]))
#define glTexImage3D (reinterpret_cast<PFNGLTEXIMAGE3DPROC>(GlEntryAddresses[47]))
// Slots 48 to 58 cover buffer creation, binding, mapping, clearing and copying, in that order.
#define glGenBuffers (reinterpret_cast<PFNGLGENBUFFERSPROC>(GlEntryAddresses[48]))
#define glDeleteBuffers (reinterpret_cast<PFNGLDELETEBUFFERSPROC>(GlEntryAddresses[49]))
#define glBufferData (reinterpret_cast<PFNGLBUFFERDATAPROC>(GlEntryAddresses[50]))
#define glBindBuffer (reinterpret_cast<PFNGLBINDBUFFERPROC>(GlEntryAddresses[51]))
#define glBindBufferBase (reinterpret_cast<PFNGLBINDBUFFERBASEPROC>(GlEntryAddresses[52]))
#define glMapBuffer (reinterpret_cast<PFNGLMAPBUFFERPROC>(GlEntryAddresses[53]))
#define glUnmapBuffer (reinterpret_cast<PFNGLUNMAPBUFFERPROC>(GlEntryAddresses[54]))
#define glMapBufferRange (reinterpret_cast<PFNGLMAPBUFFERRANGEPROC>(GlEntryAddresses[55]))
#define glClearBufferData (reinterpret_cast<PFNGLCLEARBUFFERDATAPROC>(GlEntryAddresses[56]))
#define glClearBufferSubData (reinterpret_cast<PFNGLCLEARBUFFERSUBDATAPROC>(GlEntryAddresses[57]))
#define glCopyBufferSubData (reinterpret_cast<PFNGLCOPYBUFFERSUBDATAPROC>(GlEntryAddresses[58]))
// Unlike glClear, slots 59 to 61 clear a single draw buffer of the bound framebuffer with float,
// int or unsigned values.
#define glClearBufferfv (reinterpret_cast<PFNGLCLEARBUFFERFVPROC>(GlEntryAddresses[59]))
#define glClearBufferiv (reinterpret_cast<PFNGLCLEARBUFFERIVPROC>(GlEntryAddresses[60]))
#define glClearBufferuiv (reinterpret_cast<PFNGLCLEARBUFFERUIVPROC>(GlEntryAddresses[61]))
// Generates a texture's mip chain; CreateMipTarget relies on this to allocate all levels.
#define glGenerateMipmap (reinterpret_cast<PFNGLGENERATEMIPMAPPROC>(GlEntryAddresses[62]))
// BeginDrawTarget selects unit 0 through this slot before binding the attachment's texture.
#define glActiveTexture (reinterpret_cast<PFNGLACTIVETEXTUREPROC>(GlEntryAddresses[63]))
#define glTexBuffer (reinterpret_cast<PFNGLTEXBUFFERPROC>(GlEntryAddresses[64]))
#define glDeleteFramebuffers (reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(GlEntryAddresses[65]))
#define glTexStorage2D (reinterpret_cast<PFNGLTEXSTORAGE2DPROC>(GlEntryAddresses[66]))
#define glTexStorage3D (reinterpret_cast<PFNGLTEXSTORAGE3DPROC>(GlEntryAddresses[67]))
#define glBlendEquationSeparate (reinterpret_cast<PFNGLBLENDEQUATIONSEPARATEPROC>(GlEntryAddresses[68]))
#define glTexSubImage3D (reinterpret_cast<PFNGLTEXSUBIMAGE3DPROC>(GlEntryAddresses[69]))
#define glVertexAttrib2f (reinterpret_cast<PFNGLVERTEXATTRIB2FPROC>(GlEntryAddresses[70]))
#define glCopyImageSubData (reinterpret_cast<PFNGLCOPYIMAGESUBDATAPROC>(GlEntryAddresses[71]))
#define glCheckFramebufferStatus (reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(GlEntryAddresses[72]))
#define glFramebufferRenderbuffer (reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(GlEntryAddresses[73]))
#define glFramebufferTexture (reinterpret_cast<PFNGLFRAMEBUFFERTEXTUREPROC>(GlEntryAddresses[74]))
#define glFramebufferTexture2D (reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(GlEntryAddresses[75]))
#define glFramebufferTexture3D (reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE3DPROC>(GlEntryAddresses[76]))
// BeginDrawTarget and EndDrawTarget bind and restore the framebuffer through this slot.
#define glBindFramebuffer (reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(GlEntryAddresses[77]))
#define glGenFramebuffers (reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(GlEntryAddresses[78]))
#define glBindRenderbuffer (reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(GlEntryAddresses[79]))
#define glGenRenderbuffers (reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(GlEntryAddresses[80]))
#define glDrawBuffers (reinterpret_cast<PFNGLDRAWBUFFERSPROC>(GlEntryAddresses[81]))
#define glRenderbufferStorage (reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(GlEntryAddresses[82]))
#define glPointParameterfv (reinterpret_cast<PFNGLPOINTPARAMETERFVPROC>(GlEntryAddresses[83]))
#define glPointParameterf (reinterpret_cast<PFNGLPOINTPARAMETERFPROC>(GlEntryAddresses[84]))
#define glBindFragDataLocation (reinterpret_cast<PFNGLBINDFRAGDATALOCATIONPROC>(GlEntryAddresses[85]))
#define glBindVertexArray (reinterpret_cast<PFNGLBINDVERTEXARRAYPROC>(GlEntryAddresses[86]))
#define glVertexAttribPointer (reinterpret_cast<PFNGLVERTEXATTRIBPOINTERPROC>(GlEntryAddresses[87]))
#define glVertexAttribIPointer (reinterpret_cast<PFNGLVERTEXATTRIBIPOINTERPROC>(GlEntryAddresses[88]))
#define glEnableVertexAttribArray (reinterpret_cast<PFNGLENABLEVERTEXATTRIBARRAYPROC>(GlEntryAddresses[89]))
#define glDisableVertexAttribArray (reinterpret_cast<PFNGLDISABLEVERTEXATTRIBARRAYPROC>(GlEntryAddresses[90]))
#define glGetAttribLocation (reinterpret_cast<PFNGLGETATTRIBLOCATIONPROC>(GlEntryAddresses[91]))
#define glGenVertexArrays (reinterpret_cast<PFNGLGENVERTEXARRAYSPROC>(GlEntryAddresses[92]))
#define glDeleteProgram (reinterpret_cast<PFNGLDELETEPROGRAMPROC>(GlEntryAddresses[93]))
#define glDeleteShader (reinterpret_cast<PFNGLDELETESHADERPROC>(GlEntryAddresses[94]))
// Slot 95 draws with its parameters read from the bound indirect buffer.
#define glDrawElementsIndirect (reinterpret_cast<PFNGLDRAWELEMENTSINDIRECTPROC>(GlEntryAddresses[95]))
// Slots 96 to 104 cover transform feedback objects and varyings.
#define glGenTransformFeedbacks (reinterpret_cast<PFNGLGENTRANSFORMFEEDBACKSPROC>(GlEntryAddresses[96]))
#define glDeleteTransformFeedbacks (reinterpret_cast<PFNGLDELETETRANSFORMFEEDBACKSPROC>(GlEntryAddresses[97]))
#define glBindTransformFeedback (reinterpret_cast<PFNGLBINDTRANSFORMFEEDBACKPROC>(GlEntryAddresses[98]))
#define glIsTransformFeedback (reinterpret_cast<PFNGLISTRANSFORMFEEDBACKPROC>(GlEntryAddresses[99]))
#define glBeginTransformFeedback (reinterpret_cast<PFNGLBEGINTRANSFORMFEEDBACKPROC>(GlEntryAddresses[100]))
#define glEndTransformFeedback (reinterpret_cast<PFNGLENDTRANSFORMFEEDBACKPROC>(GlEntryAddresses[101]))
#define glPauseTransformFeedback (reinterpret_cast<PFNGLPAUSETRANSFORMFEEDBACKPROC>(GlEntryAddresses[102]))
#define glResumeTransformFeedback (reinterpret_cast<PFNGLRESUMETRANSFORMFEEDBACKPROC>(GlEntryAddresses[103]))
#define glTransformFeedbackVaryings (reinterpret_cast<PFNGLTRANSFORMFEEDBACKVARYINGSPROC>(GlEntryAddresses[104]))
#define glPatchParameteri (reinterpret_cast<PFNGLPATCHPARAMETERIPROC>(GlEntryAddresses[105]))
// Slots 106 to 113 cover queries. The ui64v form in slot 113 returns results too large for 32
// bits, such as timer values.
#define glGenQueries (reinterpret_cast<PFNGLGENQUERIESPROC>(GlEntryAddresses[106]))
#define glDeleteQueries (reinterpret_cast<PFNGLDELETEQUERIESPROC>(GlEntryAddresses[107]))
#define glBeginQuery (reinterpret_cast<PFNGLBEGINQUERYPROC>(GlEntryAddresses[108]))
#define glEndQuery (reinterpret_cast<PFNGLENDQUERYPROC>(GlEntryAddresses[109]))
#define glQueryCounter (reinterpret_cast<PFNGLQUERYCOUNTERPROC>(GlEntryAddresses[110]))
#define glGetQueryObjectiv (reinterpret_cast<PFNGLGETQUERYOBJECTIVPROC>(GlEntryAddresses[111]))
#define glGetQueryObjectuiv (reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(GlEntryAddresses[112]))
#define glGetQueryObjectui64v (reinterpret_cast<PFNGLGETQUERYOBJECTUI64VPROC>(GlEntryAddresses[113]))
#define glBindImageTexture (reinterpret_cast<PFNGLBINDIMAGETEXTUREPROC>(GlEntryAddresses[114]))
// Slots 115 to 117 dispatch compute work and order memory access between passes.
#define glDispatchCompute (reinterpret_cast<PFNGLDISPATCHCOMPUTEPROC>(GlEntryAddresses[115]))
#define glDispatchComputeIndirect (reinterpret_cast<PFNGLDISPATCHCOMPUTEINDIRECTPROC>(GlEntryAddresses[116]))
#define glMemoryBarrier (reinterpret_cast<PFNGLMEMORYBARRIERPROC>(GlEntryAddresses[117]))
#define glValidateProgram (reinterpret_cast<PFNGLVALIDATEPROGRAMPROC>(GlEntryAddresses[118]))
// Slots 119 to 121 carry the ARB suffix, so the lookup must find the extension form. A context
// without it ends start-up.
#define glDebugMessageControlARB (reinterpret_cast<PFNGLDEBUGMESSAGECONTROLARBPROC>(GlEntryAddresses[119]))
#define glDebugMessageCallbackARB (reinterpret_cast<PFNGLDEBUGMESSAGECALLBACKARBPROC>(GlEntryAddresses[120]))
#define glDebugMessageInsertARB (reinterpret_cast<PFNGLDEBUGMESSAGEINSERTARBPROC>(GlEntryAddresses[121]))
// BeginDrawTarget reads the colour attachment's texture name through this slot.
#define glGetFramebufferAttachmentParameteriv (reinterpret_cast<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC>(GlEntryAddresses[122]))
// Slot 123 is GlEntryCount - 1. A new entry takes slot 124, with its name appended to GlEntryNames
// and the count raised.
#define glGetnTexImageARB (reinterpret_cast<PFNGLGETNTEXIMAGEARBPROC>(GlEntryAddresses[123]))

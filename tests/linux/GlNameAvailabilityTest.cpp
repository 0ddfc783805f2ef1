/*
 * Checks which OpenGL entry point the Linux player hands back for a requested name: GL names by
 * context version or by an extension that brings them, WGL names translated to their GLX or, on
 * EGL, their EGL counterparts. Each case builds a set of context facts, with extension lookups
 * done over space-separated lists, and compares the name returned, or none.
 */
#include "platform/linux/GlNameAvailability.h"

#include <gtest/gtest.h>

#include <string>

using platform::sdl::GlContextFacts;
using platform::sdl::ListHasToken;
using platform::sdl::ProvidedGlName;

namespace {

// Facts for a GLX 1.4 context of the given GL version; the lambdas capture the extension strings
// by value, so the lookups stay valid after this returns.
GlContextFacts Context(int major, int minor, std::string glExtensions = "", std::string glxExtensions = "") {
    GlContextFacts facts;
    facts.glMajor = major;
    facts.glMinor = minor;
    facts.glxMajor = 1;
    facts.glxMinor = 4;
    facts.hasGlExtension = [glExtensions](const char* name) { return ListHasToken(glExtensions.c_str(), name); };
    facts.hasGlxExtension = [glxExtensions](const char* name) { return ListHasToken(glxExtensions.c_str(), name); };
    return facts;
}

// Maps a null result to a readable marker so EXPECT_STREQ can compare both outcomes.
const char* Provided(const char* name, const GlContextFacts& facts) {
    const char* provided = ProvidedGlName(name, facts);
    return provided ? provided : "(missing)";
}

}  // namespace

TEST(GlNameAvailability, WithoutAContextNothingIsProvided) {
    // Default-made facts stand for no context at all.
    const GlContextFacts none;
    for (const char* name : {"wglCreateContextAttribsARB", "wglChoosePixelFormatARB", "wglSwapIntervalEXT",
                             "glCreateProgram", "glActiveTexture", "glGetnTexImageARB"})
        EXPECT_EQ(ProvidedGlName(name, none), nullptr) << name;
}

TEST(GlNameAvailability, CoreNamesNeedTheirVersionOrTheExtensionThatBringsThem) {
    struct Case {
        const char* name;
        GlContextFacts facts;
        const char* provided;
    };
    // glDispatchCompute is missing on 4.2 unless GL_ARB_compute_shader is listed and present on
    // 4.5; GL_ARB_framebuffer_object on 3.1 does not bring glFramebufferTexture.
    const Case cases[] = {
        {"glCreateProgram", Context(2, 0), "glCreateProgram"},
        {"glCreateProgram", Context(1, 5), "(missing)"},
        {"glTexBuffer", Context(3, 0), "(missing)"},
        {"glTexBuffer", Context(3, 1), "glTexBuffer"},
        {"glDispatchCompute", Context(4, 2), "(missing)"},
        {"glDispatchCompute", Context(4, 2, "GL_ARB_compute_shader"), "glDispatchCompute"},
        {"glDispatchCompute", Context(4, 5), "glDispatchCompute"},
        {"glClearBufferData", Context(3, 3, "GL_ARB_copy_buffer GL_ARB_clear_buffer_object"), "glClearBufferData"},
        {"glFramebufferTexture", Context(3, 1, "GL_ARB_framebuffer_object"), "(missing)"},
        // Extension-only names stay missing in any version without the extension.
        {"glDebugMessageControlARB", Context(4, 6), "(missing)"},
        {"glDebugMessageControlARB", Context(2, 1, "GL_ARB_debug_output"), "glDebugMessageControlARB"},
        {"glGetnTexImageARB", Context(4, 5, "GL_ARB_robustness_isolation"), "(missing)"},
        {"glGetnTexImageARB", Context(4, 5, "GL_KHR_debug GL_ARB_robustness"), "glGetnTexImageARB"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Provided(c.name, c.facts), c.provided)
            << c.name << " on " << c.facts.glMajor << "." << c.facts.glMinor;
}

TEST(GlNameAvailability, WglNamesBecomeTheirGlxCounterparts) {
    // Only the exact GLX_ARB_create_context token counts; a longer name that starts with it does
    // not.
    EXPECT_STREQ(Provided("wglCreateContextAttribsARB", Context(4, 5, "", "GLX_ARB_create_context")),
                 "glXCreateContextAttribsARB");
    EXPECT_STREQ(Provided("wglCreateContextAttribsARB", Context(4, 5, "", "GLX_ARB_create_context_profile")),
                 "(missing)");
    EXPECT_STREQ(Provided("wglChoosePixelFormatARB", Context(4, 5)), "glXChooseFBConfig");
    // GLX 1.4 gives glXChooseFBConfig, 1.2 does not.
    GlContextFacts oldGlx = Context(4, 5);
    oldGlx.glxMinor = 2;
    EXPECT_STREQ(Provided("wglChoosePixelFormatARB", oldGlx), "(missing)");

    // With several swap-control extensions the EXT one wins, then MESA, then SGI; the tear
    // extension alone gives none.
    EXPECT_STREQ(Provided("wglSwapIntervalEXT", Context(4, 5, "", "GLX_SGI_swap_control GLX_EXT_swap_control")),
                 "glXSwapIntervalEXT");
    EXPECT_STREQ(Provided("wglSwapIntervalEXT", Context(4, 5, "", "GLX_SGI_swap_control GLX_MESA_swap_control")),
                 "glXSwapIntervalMESA");
    EXPECT_STREQ(Provided("wglSwapIntervalEXT", Context(4, 5, "", "GLX_SGI_swap_control")), "glXSwapIntervalSGI");
    EXPECT_STREQ(Provided("wglSwapIntervalEXT", Context(4, 5, "", "GLX_EXT_swap_control_tear")), "(missing)");
}

TEST(GlNameAvailability, WglNamesBecomeTheirEglCounterpartsWithoutADisplayServer) {
    // With egl set, the glx version fields carry the EGL version: 1.5 brings eglCreateContext on
    // its own, 1.4 needs EGL_KHR_create_context, while config choice and swap interval need
    // neither.
    GlContextFacts egl15 = Context(4, 5);
    egl15.egl = true;
    egl15.glxMajor = 1;
    egl15.glxMinor = 5;
    GlContextFacts egl14 = Context(4, 5, "", "EGL_KHR_surfaceless_context");
    egl14.egl = true;
    GlContextFacts egl14WithContexts = Context(4, 5, "", "EGL_KHR_create_context");
    egl14WithContexts.egl = true;
    EXPECT_STREQ(Provided("wglCreateContextAttribsARB", egl15), "eglCreateContext");
    EXPECT_STREQ(Provided("wglCreateContextAttribsARB", egl14), "(missing)");
    EXPECT_STREQ(Provided("wglCreateContextAttribsARB", egl14WithContexts), "eglCreateContext");
    EXPECT_STREQ(Provided("wglChoosePixelFormatARB", egl14), "eglChooseConfig");
    EXPECT_STREQ(Provided("wglSwapIntervalEXT", egl14), "eglSwapInterval");
    // GL names are judged as on GLX.
    EXPECT_STREQ(Provided("glDispatchCompute", egl15), "glDispatchCompute");
    GlContextFacts oldGl = Context(4, 2);
    oldGl.egl = true;
    EXPECT_STREQ(Provided("glDispatchCompute", oldGl), "(missing)");
}

TEST(GlNameAvailability, NamesThePlayerDoesNotUseAreNotJudged) {
    // A name outside the judged set comes back as asked for, even on GL 1.1.
    EXPECT_STREQ(Provided("glSpecializeShader", Context(1, 1)), "glSpecializeShader");
}

TEST(GlNameAvailability, TokensMatchWholeWordsOnly) {
    // Tokens are compared whole, so a token that starts or ends with the searched name is no
    // match.
    const char* list = "GL_ARB_a GL_ARB_robustness_isolation GL_EXT_b";
    EXPECT_FALSE(ListHasToken(list, "GL_ARB_robustness"));
    EXPECT_TRUE(ListHasToken(list, "GL_ARB_robustness_isolation"));
    EXPECT_TRUE(ListHasToken(list, "GL_ARB_a"));
    EXPECT_TRUE(ListHasToken(list, "GL_EXT_b"));
    EXPECT_FALSE(ListHasToken(list, "ARB_a"));
    EXPECT_FALSE(ListHasToken(list, ""));
    EXPECT_FALSE(ListHasToken(nullptr, "GL_ARB_a"));
}

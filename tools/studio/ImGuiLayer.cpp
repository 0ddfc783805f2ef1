/*
 * Runs Dear ImGui on the studio's SDL window through its SDL2 and OpenGL3 backends. Open creates
 * the context once, Take passes each SDL event to ImGui and reports whether the panels own it, and
 * BeginFrame and EndFrame bracket the building of each frame's panels and draw them. Take also
 * records mouse press and release points in a file-wide PointerMarks read through
 * LastPointerMarks.
 */
#include "tools/studio/ImGuiLayer.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <filesystem>

namespace {

PointerMarks marks;

}  // namespace

const PointerMarks& LastPointerMarks() { return marks; }

ImGuiLayer::~ImGuiLayer() {
    // Does nothing unless Open returned true.
    if (!open_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ImGuiLayer::Open(SDL_Window* window, void* context, const std::string& fontPath, float pixelHeight) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Panel places are not worth a file in the user's working folder.
    io.IniFilename = nullptr;
    // Without the font file ImGui's built-in font is used.
    if (std::filesystem::exists(fontPath)) io.Fonts->AddFontFromFileTTF(fontPath.c_str(), pixelHeight);
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 0.0f;
    // Panels are slightly see-through so the picture shows behind them.
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 0.82f;
    // The GL backend is not started when the SDL one fails, and open_ is true only when both
    // start.
    open_ = ImGui_ImplSDL2_InitForOpenGL(window, context) && ImGui_ImplOpenGL3_Init("#version 130");
    return open_;
}

bool ImGuiLayer::TypingInField() const {
    // The focus as it is now: io.WantTextInput tells of the frame before the
    // last, so a key just after a click that left a field would still go to it.
    const ImGuiContext& context = *ImGui::GetCurrentContext();
    // A field has the keyboard when the active item is the one whose text-edit state is live.
    return context.ActiveId != 0 && context.ActiveId == context.InputTextState.ID;
}

bool ImGuiLayer::Take(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    // Recorded for every click, panels included, before deciding who takes the event.
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        marks.pressX = static_cast<float>(event.button.x);
        marks.pressY = static_cast<float>(event.button.y);
    }
    if (event.type == SDL_MOUSEBUTTONUP) {
        marks.releaseX = static_cast<float>(event.button.x);
        marks.releaseY = static_cast<float>(event.button.y);
    }
    const ImGuiIO& io = ImGui::GetIO();
    // Keys go to the panels only while typing, mouse events whenever ImGui wants the mouse, and
    // any other event never.
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT: return TypingInField();
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
        default: return false;
    }
}

void ImGuiLayer::BeginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

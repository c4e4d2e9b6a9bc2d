/*
 * Draws a Dear ImGui overlay over the game's window and decides which SDL events it keeps from the
 * game. Events come in through HandleEvent, which also toggles the console, and Draw builds and
 * renders one ImGui frame while it is visible. Both share the visibility flag and the ImGui
 * context that lives as long as the console. Registered panels are drawn first, then widgets
 * generated from the debug options.
 */
#include "app/DebugConsole.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <array>
#include <cstring>

#include "engine/platform/DebugOptions.h"

namespace Tarnvale::App {

DebugConsole::DebugConsole(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // With no file name, ImGui neither loads nor saves its window layout on disk.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

// Undoes the constructor in reverse. The renderer shutdown frees OpenGL objects, so the window's
// GL context must still exist here.
DebugConsole::~DebugConsole() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void DebugConsole::AddPanel(std::string name, std::function<void()> draw) {
    _panels.push_back({std::move(name), std::move(draw)});
}

// True means the console took the event. The toggle key is taken even while the console is hidden,
// and key repeats are left out so that holding it doesn't flicker the console.
bool DebugConsole::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && !event.key.repeat &&
        (event.key.keysym.sym == SDLK_F1 || event.key.keysym.sym == SDLK_BACKQUOTE)) {
        _visible = !_visible;
        return true;
    }
    if (!_visible)
        return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    // ImGui updates these capture flags in NewFrame, so they reflect the last drawn frame. Other
    // events, such as window changes and touches, are passed on even after ImGui has seen them.
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                       event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEWHEEL;
    const bool keys = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

void DebugConsole::Draw() {
    if (!_visible)
        return;
    // Both backends must start their frame before ImGui::NewFrame, which uses the display size and
    // input they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(16, 16), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 480), ImGuiCond_FirstUseEver);
    // The window's close button clears _visible. End must be called even when Begin returns false
    // for a collapsed window.
    if (ImGui::Begin("Debug console", &_visible)) {
        if (_panels.empty() && (!_options || _options->Containers().empty()))
            ImGui::TextDisabled("No panels yet.");
        for (const Panel& panel : _panels)
            if (ImGui::CollapsingHeader(panel.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
                panel.draw();
        DrawOptions();
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugConsole::DrawOptions() {
    if (!_options)
        return;
    using Kind = Engine::DebugOption::Kind;
    for (const auto& container : _options->Containers()) {
        // ImGui derives widget identity from labels, so the container's address keeps equal names
        // in two containers apart.
        ImGui::PushID(container.get());
        for (const Engine::DebugOptionCategory& category : container->Layout()) {
            if (!ImGui::CollapsingHeader(category.Name.c_str()))
                continue;
            for (const Engine::DebugOption* option : category.Options) {
                const char* label = option->Name.c_str();
                switch (option->Type) {
                case Kind::Text: {
                    std::array<char, 128> text{};
                    const std::string value = option->GetText();
                    // At most 127 characters are copied into the zeroed buffer, so the last byte
                    // stays the terminator.
                    std::strncpy(text.data(), value.c_str(), text.size() - 1);
                    if (ImGui::InputText(label, text.data(), text.size()))
                        option->SetText(text.data());
                    break;
                }
                case Kind::Int: {
                    // The value is read afresh each frame and written back only on an edit, so
                    // changes made elsewhere show up here.
                    int value = option->GetInt();
                    if (ImGui::InputInt(label, &value))
                        option->SetInt(value);
                    break;
                }
                case Kind::Toggle: {
                    bool value = option->GetToggle();
                    if (ImGui::Checkbox(label, &value))
                        option->SetToggle(value);
                    break;
                }
                case Kind::Button:
                    if (ImGui::Button(label))
                        option->Press();
                    break;
                }
            }
        }
        ImGui::PopID();
    }
}

} // namespace Tarnvale::App

#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class DebugOptionRegistry;
}

namespace Tarnvale::App {

/// The debug console of debug builds: a Dear ImGui window toggled with F1 or the back-quote key,
/// hosting panels that others add (the cheats). Needs the window's GL context.
class DebugConsole {
public:
    DebugConsole(SDL_Window* window, void* glContext);
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    /// Adds a panel drawn inside the console (ImGui calls) under a collapsing header.
    void AddPanel(std::string name, std::function<void()> draw);
    /// The option containers drawn after the panels: one header per category, its options in the
    /// container's order. Null: none. The registry must outlive the console.
    void SetOptions(Engine::DebugOptionRegistry* options) { _options = options; }
    bool IsVisible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; }

    /// Feeds an SDL event; true when the console used it (the game should not see it).
    bool HandleEvent(const SDL_Event& event);
    /// Draws the console over the frame when visible.
    void Draw();

private:
    struct Panel {
        std::string name;
        std::function<void()> draw;
    };
    void DrawOptions();

    std::vector<Panel> _panels;
    Engine::DebugOptionRegistry* _options = nullptr;
    bool _visible = false;
};

} // namespace Tarnvale::App

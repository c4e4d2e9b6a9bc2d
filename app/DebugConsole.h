#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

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
    std::vector<Panel> _panels;
    bool _visible = false;
};

} // namespace Tarnvale::App

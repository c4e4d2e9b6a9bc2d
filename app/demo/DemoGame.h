#pragma once

#include <memory>

#include "app/IGame.h"

namespace Engine {
class ContentDatabase;
}

namespace Tarnvale::App {

/// What the program shows until the game's start-up exists: the "Demo" scene of content/demo/
/// (ground, a capsule player, a building with a roof, cone trees, the demo screen).
class DemoGame : public IGame {
public:
    DemoGame();
    ~DemoGame() override;

    /// Registers the demo components and loads the scene. Throws the content's errors.
    void Start(AppHost& host) override;
    void Stop() override;

private:
    AppHost* _host = nullptr;
    std::unique_ptr<Engine::ContentDatabase> _content;
};

} // namespace Tarnvale::App

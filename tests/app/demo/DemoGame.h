#pragma once

#include <filesystem>
#include <memory>

#include "app/IGame.h"

namespace Engine {
class ContentDatabase;
}

namespace Tarnvale::App {

/// The folder of the demo scene's content (tests/app/demo/content).
std::filesystem::path DemoContent();

/// A small fixed scene for the host's and renderer's tests: the "Demo" scene of DemoContent()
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

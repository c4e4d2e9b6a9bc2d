#include "app/game/TarnvaleGame.h"

#include "app/AppHost.h"
#include "engine/content/ContentDatabase.h"

namespace Tarnvale::App {

TarnvaleGame::TarnvaleGame() = default;

TarnvaleGame::~TarnvaleGame() {
    // A start that threw halfway still owns a run-wide scope; end it before the content goes.
    if (_started)
        Stop();
}

void TarnvaleGame::Start(AppHost& host) {
    Startup::GameStartup::RegisterContentTypes(host.Components(), host.Assets());
    _content = std::make_unique<Engine::ContentDatabase>(host.Application().ContentRoot(), host.Components(),
                                                         host.Assets(), host.Scenes());
    host.Scenes().AddSceneSource(_content.get());
    Startup::GameStartupArgs args;
    args.Loop = &host.Loop();
    args.Scenes = &host.Scenes();
    args.Content = _content.get();
    args.Application = &host.Application();
    _started = true;
    _game.Start(std::move(args));
}

void TarnvaleGame::Stop() {
    if (!_started)
        return;
    _started = false;
    _game.Stop();
}

} // namespace Tarnvale::App

#pragma once

#include "app/AppHost.h"
#include "app/IGame.h"
#include "app/game/TarnvaleGame.h"
#include "engine/async/PlayerLoop.h"
#include "engine/async/PlayerLoopSystem.h"

namespace Tarnvale::Testing {

/// The real game with a test's loop system run in every Update, added after the game's start and
/// taken out before its stop: the system plays a tester's window events.
class LoopSystemGame : public App::IGame {
public:
    explicit LoopSystemGame(Engine::IPlayerLoopSystem& system) : _system(system) {}
    void Start(App::AppHost& host) override {
        _host = &host;
        _game.Start(host);
        host.Loop().AddSystem(Engine::PlayerLoopTiming::Update, 0, &_system);
    }
    void Stop() override {
        _host->Loop().RemoveSystem(Engine::PlayerLoopTiming::Update, &_system);
        _game.Stop();
    }

private:
    Engine::IPlayerLoopSystem& _system;
    App::AppHost* _host = nullptr;
    App::TarnvaleGame _game;
};

} // namespace Tarnvale::Testing

#pragma once

#include <memory>
#include <vector>

#include "app/AppOptions.h"
#include "app/IGame.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "game/startup/GameStartup.h"

namespace Engine {
class ContentDatabase;
}

namespace Tarnvale::App {

class ScriptGameWorld;

/// The real game behind the host: registers the game's content types on the host's registries,
/// reads content from the host's content root and hands the run to the game's start-up, which
/// loads the stored level over the next frames. Nothing runs per frame here.
class TarnvaleGame final : public IGame {
public:
    TarnvaleGame();
    ~TarnvaleGame() override;

    void Start(AppHost& host) override;
    /// Ends the run outside a frame: lets running save writes finish, then tears the scopes down.
    void Stop() override;
    /// The script's view of the game (made in Start).
    IScriptWorld* ScriptWorld() override;
    /// The run-wide start-up's failure, if it failed.
    std::optional<std::string> StartFailure() const override;

    /// For runs that script the game (screenshots, tests): its start-up and its content, from Start on.
    Startup::GameStartup& Game() { return _game; }
    Engine::ContentDatabase& Content() { return *_content; }

private:
    /// A developer give (`--give`): from its frame on, waits for a level whose ledger is ready and
    /// gives the amount there once.
    Engine::Task<> GiveAsync(AppHost& host, DeveloperGive give, Engine::CancellationToken ct);
    /// The console's "SDK stand-ins" panel: how the ad-mediation stand-in ends the next adverts.
    void DrawSdkStandIns();

    AppHost* _host = nullptr;
    std::unique_ptr<Engine::ContentDatabase> _content;
    std::unique_ptr<Engine::CancellationTokenSource> _gives;
    std::unique_ptr<ScriptGameWorld> _scriptWorld;
    Startup::GameStartup _game;
    bool _started = false;
};

} // namespace Tarnvale::App

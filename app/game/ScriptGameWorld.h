#pragma once

#include <memory>
#include <string>

#include "app/ScriptRunner.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Engine {
enum class LogLevel;
}

namespace Tarnvale::Startup {
class GameStartup;
}

namespace Tarnvale::Gameplay::Expeditions {
class ExpeditionsService;
}

namespace Tarnvale::App {

/// The real game's answers to a script: the running level (as its load logs it), the level's
/// ledger, saved values in both storages' memory, the probes game folders registered, gives, the
/// guided runner's debug override and level loads.
class ScriptGameWorld final : public IScriptWorld {
public:
    explicit ScriptGameWorld(Startup::GameStartup& game);
    ~ScriptGameWorld() override;
    ScriptGameWorld(const ScriptGameWorld&) = delete;
    ScriptGameWorld& operator=(const ScriptGameWorld&) = delete;

    bool IsLevelRunning(const std::string& sceneName) override;
    std::optional<double> ConsumableAmount(const std::string& name) override;
    std::optional<nlohmann::json> SavedValue(const std::string& id, const std::string& component) override;
    std::optional<nlohmann::json> Probe(const std::string& name) override;
    std::string Give(const std::string& consumable, int amount) override;
    std::string Step(int index, const std::string& name) override;
    std::string Load(const std::string& sceneName, int index, int expedition) override;
    /// Ends the loads still running (before the run-wide scope goes).
    void Stop();

private:
    static void OnLog(Engine::LogLevel level, std::string_view message, void* user);
    Engine::Task<> LoadAsync(std::string sceneName, int index, Engine::CancellationToken ct);
    Engine::Task<> LeaveAsync(std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> expeditions,
                              Engine::CancellationToken ct);

    Startup::GameStartup& _game;
    int _logSink = -1;
    std::mutex _mutex;
    std::string _running;
    std::unique_ptr<Engine::CancellationTokenSource> _loads;
};

} // namespace Tarnvale::App

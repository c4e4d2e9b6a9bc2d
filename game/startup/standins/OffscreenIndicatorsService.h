#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "game/combat/creatures/IEnemyIndicators.h"
#include "game/core/ids/ScriptableId.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the off-screen indicators: records the run and each enemy indicator's add, icon
/// and removal ("AddEnemy <id>", "SetIcon <sprite>", "Remove"), and shows nothing.
class OffscreenIndicatorsService : public StandinService, public Gameplay::Combat::IEnemyIndicators {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<Gameplay::Combat::IEnemyIndicators>;
    explicit OffscreenIndicatorsService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "OffscreenIndicatorsService") {}
    void Run() { Record("Run"); }

    Handle AddEnemy(const Core::ScriptableId& id, Engine::Transform*) override {
        Record(("AddEnemy " + id.ToString()).c_str());
        return ++_last;
    }
    void SetIcon(Handle, const std::string& sprite) override { Record(("SetIcon " + sprite).c_str()); }
    void Remove(Handle) override { Record("Remove"); }

private:
    Handle _last = None;
};

} // namespace Tarnvale::Standins

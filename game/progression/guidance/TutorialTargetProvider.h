#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/scene/Handle.h"
#include "game/progression/ITutorialTargetProvider.h"

namespace Engine {
class Component;
class Transform;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablesData;
}
namespace Tarnvale::Core {
class TimeService;
}
namespace Tarnvale::Gameplay::Combat {
class WeaponAttackTarget;
}
namespace Tarnvale::Gameplay::Expeditions {
class ExpeditionsService;
}
namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}

namespace Tarnvale::Gameplay::Tutorial {

/// Where the focus button looks for a consumable: the nearest attack target that yields it (kept
/// for TIMEOUT s of UTC time while it can still be hit), else the step's fixed alternative, or the
/// expedition that offers it. The services outlive the provider; any of them may be null.
class TutorialTargetProvider : public ITutorialTargetProvider {
public:
    using GetTutorialTarget =
        std::function<Engine::Task<Combat::WeaponAttackTarget*>(const std::string& consumableName, Engine::CancellationToken ct)>;
    static constexpr double TIMEOUT = 10.0;

    TutorialTargetProvider(GetTutorialTarget getTutorialTarget, Expeditions::ExpeditionsService* expeditionsService,
                           Hud::GameplayScreenPresenter* gameplayScreenPresenter, const Consumables::ConsumablesData* consumablesData,
                           Engine::Transform* altTarget, std::string consumableName, const Core::TimeService* time);

    Engine::Task<Engine::Transform*> GetTarget(Engine::CancellationToken ct) override;
    std::pair<bool, std::shared_ptr<Persistence::PersistenceId>> IsExpedition() override;
    void ShowExpedition(const std::shared_ptr<Persistence::PersistenceId>& id) override;
    void Dispose() override {}

private:
    bool CacheHolds() const;
    double Now() const;

    GetTutorialTarget _getTutorialTarget;
    Expeditions::ExpeditionsService* _expeditionsService;
    Hud::GameplayScreenPresenter* _gameplayScreenPresenter;
    const Consumables::ConsumablesData* _consumablesData;
    Engine::Handle<Engine::Transform> _altTarget;
    std::string _consumableName;
    const Core::TimeService* _time;
    /// The last answer: its transform and attack target (both may be destroyed since).
    Engine::Handle<Engine::Transform> _currentTransform;
    Engine::Handle<Engine::Component> _currentAttackTarget;
    double _lastCheckedTime = 0.0;
    bool _checked = false;
};

} // namespace Tarnvale::Gameplay::Tutorial

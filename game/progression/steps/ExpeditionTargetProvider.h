#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "game/progression/ITutorialTargetProvider.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::Gameplay::Player {
class PlayerFlow;
}
namespace Tarnvale::World {
class IExpeditionItem;
}

namespace Tarnvale::Gameplay::Tutorial {

/// Answers the task screen's focus button during an expedition's chest and enemy goals: the
/// nearest item still to be dealt with, measured anew on every call. The item list is the
/// caller's and must outlive the provider.
class ExpeditionTargetProvider final : public ITutorialTargetProvider {
public:
    ExpeditionTargetProvider(Player::PlayerFlow* playerFlow, const std::vector<World::IExpeditionItem*>& worldObjects)
        : _playerFlow(playerFlow), _worldObjects(worldObjects) {}

    /// The nearest active item's transform, ties to the earlier one; null when none is active.
    Engine::Task<Engine::Transform*> GetTarget(Engine::CancellationToken ct) override;
    /// Never an expedition of its own: (false, null).
    std::pair<bool, std::shared_ptr<Persistence::PersistenceId>> IsExpedition() override { return {false, nullptr}; }
    /// Not used: the focus asks only when IsExpedition says so. Throws NotImplementedException.
    void ShowExpedition(const std::shared_ptr<Persistence::PersistenceId>& id) override;
    void Dispose() override {}

    /// What GetTarget answers, without the task.
    Engine::Transform* Nearest() const;

private:
    Player::PlayerFlow* _playerFlow;
    const std::vector<World::IExpeditionItem*>& _worldObjects;
};

} // namespace Tarnvale::Gameplay::Tutorial

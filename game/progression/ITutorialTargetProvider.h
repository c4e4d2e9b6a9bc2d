#pragma once

#include <memory>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/IDisposable.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::Persistence {
class PersistenceId;
}

namespace Tarnvale::Gameplay::Tutorial {

/// Where the task screen's focus button points when a goal has no single fixed target. The step
/// that makes a provider disposes it.
class ITutorialTargetProvider : public Engine::IDisposable {
public:
    /// The target to look at now; null when there is none.
    virtual Engine::Task<Engine::Transform*> GetTarget(Engine::CancellationToken ct) = 0;
    /// Whether the goal is reached through an expedition, and which.
    virtual std::pair<bool, std::shared_ptr<Persistence::PersistenceId>> IsExpedition() = 0;
    /// Opens what the player needs for that expedition.
    virtual void ShowExpedition(const std::shared_ptr<Persistence::PersistenceId>& id) = 0;
};

} // namespace Tarnvale::Gameplay::Tutorial

/*
 * Narrows the expeditions service down to the two answers survivor code asks for. Both getters
 * read the service on each call and cache nothing, so the answers follow its current state.
 */
#pragma once

#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/di/Inject.h"
#include "game/combat/survivors/ISurvivorExpeditions.h"
#include "game/expeditions/ExpeditionsService.h"

namespace Tarnvale::Startup {

/// The survivors' view of the level's expeditions service. Level object scope.
class SurvivorExpeditions final : public Gameplay::Combat::ISurvivorExpeditions {
public:
    using Inject = Engine::Inject<Gameplay::Expeditions::ExpeditionsService>;
    explicit SurvivorExpeditions(std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> expeditions)
        : _expeditions(std::move(expeditions)) {
        // Refused here so that the getters can dereference the pointer without testing it.
        if (!_expeditions)
            throw Engine::ArgumentNullException("expeditions");
    }

    bool IsExpedition() const override { return _expeditions->IsExpedition(); }
    Gameplay::Combat::SurvivorExpeditionConfig GetExpeditionConfig() const override {
        // Only the quest's enemies are passed on, not the rest of the expedition's info.
        return {_expeditions->GetExpeditionInfo().Config.Quest.Enemies};
    }

private:
    std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> _expeditions;
};

} // namespace Tarnvale::Startup

/*
 * Picks the focus target by one walk over the caller's item list, measured from where the player
 * stands at the moment of the call.
 */
#include "game/progression/steps/ExpeditionTargetProvider.h"

#include <glm/geometric.hpp>

#include "engine/core/Exceptions.h"
#include "engine/scene/Transform.h"
#include "game/player/PlayerFlow.h"
#include "game/world/IExpeditionItem.h"

namespace Tarnvale::Gameplay::Tutorial {

Engine::Task<Engine::Transform*> ExpeditionTargetProvider::GetTarget(Engine::CancellationToken) { co_return Nearest(); }

Engine::Transform* ExpeditionTargetProvider::Nearest() const {
    // Without a player the distances are taken from the world origin.
    const glm::vec3 from = _playerFlow ? _playerFlow->GetTransform()->Position() : glm::vec3(0.0f);
    Engine::Transform* nearest = nullptr;
    // Means nothing until `nearest` is set, hence the `!nearest` test below. Items at 7, 4 and 4
    // give the second.
    float best = 0.0f;
    for (World::IExpeditionItem* item : _worldObjects) {
        // Finished items may stay in the list: inactive ones are skipped, as are null entries.
        if (!item || !item->IsActive() || !item->Transform())
            continue;
        const float distance = glm::distance(from, item->Transform()->Position());
        // Strictly nearer only: among equal distances the earlier item stays.
        if (!nearest || distance < best) {
            nearest = item->Transform();
            best = distance;
        }
    }
    return nearest;
}

void ExpeditionTargetProvider::ShowExpedition(const std::shared_ptr<Persistence::PersistenceId>&) {
    throw Engine::NotImplementedException("ExpeditionTargetProvider has no expedition to show.");
}

} // namespace Tarnvale::Gameplay::Tutorial

/*
 * Works out where a step's one-time offer stands and keeps the point for Position() to report.
 */
#include "game/progression/steps/StepOneTimeOffer.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "game/progression/offers/TargetResourceFlow.h"
#include "game/world/WorldObjectIdAsset.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Tutorial {

void StepOneTimeOffer::PlaceOffer(const World::WorldObjectsService* world, const std::string& stepName,
                                  Engine::Transform* target) {
    // With neither a target nor a usable marker, the point stays at the origin.
    glm::vec3 point = target ? target->Position() : glm::vec3(0.0f);
    const auto& markerAsset = _collectOneTimeResource.TargetWorldObjectId;
    if (markerAsset && markerAsset->Id()) {
        // A null `world` counts as a marker not found, so it is logged too.
        auto* marker = world ? world->GetObject<OneTimeResource::Consumable::TargetResourceFlow>(*markerAsset->Id()) : nullptr;
        if (marker)
            point = marker->GetTransform()->Position();
        else
            Engine::Log::Error("{} target resource with id {} not found, used target position instead", stepName,
                               markerAsset->Id()->GetGuid().ToString());
    }
    // The true flag marks the place as worked out; it is false until the first call.
    _position = {true, point};
}

} // namespace Tarnvale::Gameplay::Tutorial

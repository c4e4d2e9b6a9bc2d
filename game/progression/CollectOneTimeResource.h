#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

/// The authored block of a step that offers a one-time resource.
struct CollectOneTimeResource {
    /// The marker where the offer stands; unset: at the player.
    std::shared_ptr<World::WorldObjectIdAsset> TargetWorldObjectId;
    bool OneTimeResourceActive = false;
    /// Offer FieldAmount instead of the amount the offers work out from the task.
    bool SetValueFromField = false;
    int FieldAmount = 0;

    static const Engine::FieldList<CollectOneTimeResource>& Fields();
};

} // namespace Tarnvale::Gameplay::Tutorial

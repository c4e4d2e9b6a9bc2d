#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/interactables/InteractableBase.h"

namespace Tarnvale::Gameplay::Buildings {

/// The zone of a trade building; its enter opens the trade screen (the HUD follows it).
class TradeBuildingInteractables : public Interaction::InteractableBase {
public:
    TradeBuildingInteractables() = default;
    TradeBuildingInteractables(const TradeBuildingInteractables& other) : Interaction::InteractableBase(other) {}

    static const Engine::FieldList<TradeBuildingInteractables>& Fields();
};

} // namespace Tarnvale::Gameplay::Buildings

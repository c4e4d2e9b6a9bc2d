/*
 * Builds the field list that describes the trade building's zone to the reflection code; it adds
 * no fields to those of InteractableBase.
 */
#include "game/buildings/trade/TradeBuildingInteractables.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<TradeBuildingInteractables>& TradeBuildingInteractables::Fields() {
    static const Engine::FieldList<TradeBuildingInteractables> fields =
        Engine::FieldList<TradeBuildingInteractables>("TradeBuildingInteractables").Base(InteractableBase::Fields());
    return fields;
}

} // namespace Tarnvale::Gameplay::Buildings

#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/interactables/InteractableBase.h"

namespace Tarnvale::Gameplay::Buildings {

class CollectorBuildingFlow;
class CollectorBuildingView;

/// The zone a collector is worked from. Its interaction ends at once, so while the player stands
/// in the zone a new one starts every fixed step: each is one work tick of the flow. A cancel or
/// an exit closes both popups.
class CollectorBuildingInteractable : public Interaction::InteractableBase {
public:
    CollectorBuildingInteractable() = default;
    CollectorBuildingInteractable(const CollectorBuildingInteractable& other) : Interaction::InteractableBase(other) {}

    static const Engine::FieldList<CollectorBuildingInteractable>& Fields();

protected:
    void OnInit() override;
    void OnCancelInteract(Interaction::IInteractAgent& agent) override;
    void OnExitInteract(Interaction::IInteractAgent& agent) override;

private:
    void HidePopups();

    CollectorBuildingFlow* _flow = nullptr;
    CollectorBuildingView* _view = nullptr;
};

} // namespace Tarnvale::Gameplay::Buildings

#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/buildings/boosters/IBooster.h"
#include "game/interaction/interactables/InteractableBase.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Buildings {

/// A placed pickup of one of the level's boosters: hidden until its booster chooses it, then shown
/// until the player takes the booster here or the pickup lapses.
class BoosterPickupFlowBase : public World::WorldObjectFlow, public IBoosterFlow {
public:
    bool IsUsed() const override { return _isUsed; }
    void SetIsUsed(bool value) override { _isUsed = value; }
    IBooster* Booster() const override { return _booster; }
    /// Shows or hides the whole pickup object.
    void SetActive(bool active);
    /// The pickup's interactable (found at init); null when it has none.
    Interaction::InteractableBase* Interactable() const { return _interactable; }

protected:
    BoosterPickupFlowBase() = default;
    BoosterPickupFlowBase(const BoosterPickupFlowBase& other) : World::WorldObjectFlow(other) {}
    void OnInit() override;
    /// The booster this pickup offers, from the level's booster service.
    virtual IBooster* FindBooster() const = 0;

private:
    bool _isUsed = false;
    IBooster* _booster = nullptr;
    Interaction::InteractableBase* _interactable = nullptr;
};

class SpeedUpPickupFlow final : public BoosterPickupFlowBase {
public:
    SpeedUpPickupFlow() = default;
    SpeedUpPickupFlow(const SpeedUpPickupFlow& other) = default;
    static const Engine::FieldList<SpeedUpPickupFlow>& Fields();

protected:
    IBooster* FindBooster() const override;
};

class ShieldPickupFlow final : public BoosterPickupFlowBase {
public:
    ShieldPickupFlow() = default;
    ShieldPickupFlow(const ShieldPickupFlow& other) = default;
    static const Engine::FieldList<ShieldPickupFlow>& Fields();

protected:
    IBooster* FindBooster() const override;
};

/// The zone of a speed pickup; its interaction ends at once.
class SpeedUpPickupInteractable final : public Interaction::InteractableBase {
public:
    SpeedUpPickupInteractable() = default;
    SpeedUpPickupInteractable(const SpeedUpPickupInteractable& other) : InteractableBase(other) {}
    static const Engine::FieldList<SpeedUpPickupInteractable>& Fields();
};

/// The zone of a shield pickup; its interaction ends at once.
class ShieldPickupInteractable final : public Interaction::InteractableBase {
public:
    ShieldPickupInteractable() = default;
    ShieldPickupInteractable(const ShieldPickupInteractable& other) : InteractableBase(other) {}
    static const Engine::FieldList<ShieldPickupInteractable>& Fields();
};

} // namespace Tarnvale::Gameplay::Buildings

#pragma once

#include <memory>

#include "engine/di/DiContainer.h"
#include "game/interaction/pickups/IPickupFeedback.h"

namespace Tarnvale::Gameplay::Combat {
class EquipmentsData;
class EquipmentsService;
class WeaponsData;
} // namespace Tarnvale::Gameplay::Combat

namespace Tarnvale::Startup {

/// A pickup's toasts, finds screens, collect sound and effect over the level's presentation
/// services, each resolved at its first use (a level without one shows nothing of it). Level
/// object scope.
class PickupFeedback final : public Gameplay::Pickup::IPickupFeedback {
public:
    explicit PickupFeedback(Engine::DiContainer& container) : _container(container) {}

    void ShowConsumableToast(const Consumables::ConsumablePersistenceId& id, int amount, glm::vec3 worldPoint) override;
    void ShowIconToast(const std::string& sprite, int amount, glm::vec3 worldPoint) override;
    void RunFinds(const Consumables::ConsumableData& data, Gameplay::Ui::ScreenOpenType openType, bool levelInteract,
                  glm::vec3 targetPosition) override;
    void RunFindsVideo(const Consumables::ConsumableData& data, Gameplay::Ui::ScreenOpenType openType, bool levelInteract,
                       glm::vec3 targetPosition) override;
    void RequestSoundPlay(const Gameplay::Audio::SoundId& soundId) override;
    void PlayVfxOnce(const Gameplay::Vfx::VfxId& vfxId, Engine::Transform* anchor, Engine::Transform* parent) override;

private:
    Engine::DiContainer& _container;
};

/// The equipment service and the weapon and equipment catalogues as pickups read them. Level
/// object scope.
class PickupItems final : public Gameplay::Pickup::IPickupItems {
public:
    explicit PickupItems(Engine::DiContainer& container) : _container(container) {}

    bool TryEquipmentLevelChange(const std::string& name, int level) override;
    std::string EquipmentSprite(const std::string& name) const override;
    std::string WeaponSprite(const std::string& name) const override;

private:
    Engine::DiContainer& _container;
};

} // namespace Tarnvale::Startup

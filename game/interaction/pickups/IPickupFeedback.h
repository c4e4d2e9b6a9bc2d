#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "game/presentation/ui/ScreenOpenType.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::Consumables {
class ConsumableData;
class ConsumablePersistenceId;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Gameplay::Audio {
class SoundId;
}
namespace Tarnvale::Gameplay::Vfx {
class VfxId;
}

namespace Tarnvale::Gameplay::Pickup {

/// What a pickup shows and plays when it pays: the level's toasts, the HUD's finds screens, the
/// collect sound and effect. The level start-up binds it over the presentation services; resolved
/// from the level container. Main thread only.
class IPickupFeedback {
public:
    virtual ~IPickupFeedback() = default;
    /// An icon toast of the consumable with the amount at the world point.
    virtual void ShowConsumableToast(const Consumables::ConsumablePersistenceId& id, int amount, glm::vec3 worldPoint) = 0;
    /// An icon toast of a sprite (a content sprite name) with the amount at the world point.
    virtual void ShowIconToast(const std::string& sprite, int amount, glm::vec3 worldPoint) = 0;
    /// Opens the finds screen (picture) or the finds video screen of a find.
    virtual void RunFinds(const Consumables::ConsumableData& data, Ui::ScreenOpenType openType, bool levelInteract,
                          glm::vec3 targetPosition) = 0;
    virtual void RunFindsVideo(const Consumables::ConsumableData& data, Ui::ScreenOpenType openType, bool levelInteract,
                               glm::vec3 targetPosition) = 0;
    /// Plays a sound; throws when its binding has no audio source.
    virtual void RequestSoundPlay(const Audio::SoundId& soundId) = 0;
    /// Plays a pooled effect once at the anchor, parented to `parent`; not awaited.
    virtual void PlayVfxOnce(const Vfx::VfxId& vfxId, Engine::Transform* anchor, Engine::Transform* parent) = 0;
};

/// The equipment and weapon catalogues as pickups read them; bound by the level start-up over the
/// equipment service and the weapon and equipment catalogues. Main thread only.
class IPickupItems {
public:
    virtual ~IPickupItems() = default;
    /// Sets the named equipment's level; false for an unknown item or the level it already has.
    virtual bool TryEquipmentLevelChange(const std::string& name, int level) = 0;
    /// The sprite of the item's first level record; empty when there is no such item or record.
    virtual std::string EquipmentSprite(const std::string& name) const = 0;
    virtual std::string WeaponSprite(const std::string& name) const = 0;
};

} // namespace Tarnvale::Gameplay::Pickup

/*
 * Carries out what a pickup shows and changes by forwarding to the level's services.
 * PickupFeedback covers toasts, finds screens, sound and effects, while PickupItems covers
 * equipment levels and item sprites. Both keep only a reference to the container, which must
 * outlive them, and look a service up again at each call, so a missing one turns the call into a
 * no-op, false or an empty string.
 */
#include "game/startup/level/PickupFeedback.h"

#include "game/combat/equipment/EquipmentsData.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/presentation/audio/SoundServiceBase.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/presentation/vfx/VfxService.h"

namespace Tarnvale::Startup {

void PickupFeedback::ShowConsumableToast(const Consumables::ConsumablePersistenceId& id, int amount, glm::vec3 worldPoint) {
    // The toast takes the consumable's GUID rather than the id object, so nothing of the caller's
    // id has to outlive the call.
    if (auto toasts = _container.TryResolve<Gameplay::Toasts::ToastsService>())
        toasts->ShowConsumableToast({id.GetGuid(), amount, worldPoint});
}

void PickupFeedback::ShowIconToast(const std::string& sprite, int amount, glm::vec3 worldPoint) {
    if (auto toasts = _container.TryResolve<Gameplay::Toasts::ToastsService>())
        toasts->ShowIconToast(sprite, amount, worldPoint);
}

void PickupFeedback::RunFinds(const Consumables::ConsumableData& data, Gameplay::Ui::ScreenOpenType openType,
                              bool levelInteract, glm::vec3 targetPosition) {
    if (auto hud = _container.TryResolve<Gameplay::Hud::GameplayScreenPresenter>())
        hud->RunFinds(data, openType, levelInteract, targetPosition);
}

void PickupFeedback::RunFindsVideo(const Consumables::ConsumableData& data, Gameplay::Ui::ScreenOpenType openType,
                                   bool levelInteract, glm::vec3 targetPosition) {
    if (auto hud = _container.TryResolve<Gameplay::Hud::GameplayScreenPresenter>())
        hud->RunFindsVideo(data, openType, levelInteract, targetPosition);
}

void PickupFeedback::RequestSoundPlay(const Gameplay::Audio::SoundId& soundId) {
    if (auto sounds = _container.TryResolve<Gameplay::Audio::SoundServiceBase>())
        sounds->RequestSoundPlay(soundId);
}

void PickupFeedback::PlayVfxOnce(const Gameplay::Vfx::VfxId& vfxId, Engine::Transform* anchor, Engine::Transform* parent) {
    // The task is started and not awaited: the pickup carries on while the effect plays and does
    // not learn how it ended.
    if (auto vfx = _container.TryResolve<Gameplay::Vfx::VfxService>())
        vfx->PlayOnceAsync(vfxId, anchor, parent, 0.0f).Forget();
}

bool PickupItems::TryEquipmentLevelChange(const std::string& name, int level) {
    auto equipments = _container.TryResolve<Gameplay::Combat::EquipmentsService>();
    // False means either that the level has no equipment service or that the service turned the
    // change down; the caller cannot tell which.
    return equipments && equipments->TryEquipmentLevelChange(name, level);
}

std::string PickupItems::EquipmentSprite(const std::string& name) const {
    auto data = _container.TryResolve<Gameplay::Combat::EquipmentsData>();
    const auto* item = data ? data->GetData(name) : nullptr;
    // Takes the sprite of the first level entry, whatever level the player has. With entries for
    // levels 1, 2 and 3 it is the one of level 1. A missing catalogue, an unknown name or an item
    // without levels gives an empty string.
    return item && !item->Levels().empty() ? item->Levels().front().Sprite() : std::string();
}

std::string PickupItems::WeaponSprite(const std::string& name) const {
    auto data = _container.TryResolve<Gameplay::Combat::WeaponsData>();
    const auto* weapon = data ? data->GetData(name) : nullptr;
    // Follows the same rule as EquipmentSprite. The emptiness test must come first, since front()
    // on an empty list is undefined.
    return weapon && !weapon->Levels().empty() ? weapon->Levels().front().Sprite() : std::string();
}

} // namespace Tarnvale::Startup

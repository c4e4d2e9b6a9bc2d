/*
 * Pays a pickup's rewards and presents them. OnInit gathers the flow, the services and the config;
 * an interaction then pays row by row, plays the sound and effect, and sets the flow's collected
 * flag last, which blocks further interactions from paying. The feedback and item services are
 * optional, so their uses are guarded, and consumables are paid without them.
 */
#include "game/interaction/pickups/PickupInteractable.h"

#include <exception>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "game/core/ids/NamedIdCodec.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/interaction/agents/IInteractAgent.h"
#include "game/interaction/pickups/IPickupFeedback.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/IWeaponAgent.h"

namespace Tarnvale::Gameplay::Pickup {

void PickupInteractable::OnCopied(const Engine::CopyMap& map) {
    InteractableBase::OnCopied(map);
    // Points the copy at its own provider instead of the source's.
    _configId = map.MapAs(_configId);
}

const Engine::FieldList<PickupInteractable>& PickupInteractable::Fields() {
    using P = PickupInteractable;
    static const Engine::FieldList<P> fields = Engine::FieldList<P>("PickupInteractable")
                                                   .Base(InteractableBase::Fields())
                                                   .Field("_configId", &P::_configId)
                                                   .Field("_collectVfxId", &P::_collectVfxId)
                                                   .Field("_collectSoundId", &P::_collectSoundId);
    return fields;
}

void PickupInteractable::OnInit() {
    InteractableBase::OnInit();
    _flow = GetFlow<PickupFlow>();
    // The services below are resolved through the flow, so initialisation cannot go on without
    // one.
    if (!_flow)
        throw Engine::InvalidOperationException("PickupInteractable '" + GetGameObject()->Name() + "' sits on no PickupFlow.");
    _consumablesService = _flow->Resolve<Consumables::ConsumablesService>();
    _feedback = _flow->TryResolve<IPickupFeedback>();
    _items = _flow->TryResolve<IPickupItems>();
    auto configs = _flow->Resolve<Core::IConfigsService>();
    _config = Core::ConfigsServiceExtension::Get<PickupConfig>(*configs, _configId ? _configId->Id() : std::string());
}

Engine::Task<> PickupInteractable::OnInteractAsync(Interaction::IInteractAgent& agent, Engine::CancellationToken) {
    // Not a coroutine: the player's every stay in a taken pickup ends here without a frame.
    auto* flag = _flow ? _flow->IsDeactivatePersistence() : nullptr;
    // Without a flag to record the payment nothing is paid, so an interaction cannot hand out a
    // reward that would be paid again later.
    if (!flag || flag->Value())
        return Engine::CompletedTask();
    GiveReward(agent);
    PlayCollectSound();
    PlayCollectVfx(agent);
    // Saves the flag and makes the flow clear itself.
    flag->SetValue(true);
    return Engine::CompletedTask();
}

// Neither reads nor sets the collected flag, so each call pays again.
void PickupInteractable::CheatGiveReward(Interaction::IInteractAgent& agent) { GiveReward(agent); }

void PickupInteractable::GiveReward(Interaction::IInteractAgent& agent) {
    for (const auto& row : _config.Rewards) {
        // Caught per row: if the second of three rows throws, the first and third are still paid
        // and the caller goes on to set the flag.
        try {
            GiveRow(agent, row);
        } catch (const std::exception& e) {
            Engine::Log::Error("Pickup '{}' failed to give '{}': {}", _flow->ObjectName(), row.Name, e.what());
        }
    }
}

void PickupInteractable::GiveRow(Interaction::IInteractAgent& agent, const Consumables::RewardAmountConfig& row) {
    const Consumables::TransactionSource source(_flow->GetGameObject()->Name(), kTransactionType);
    const glm::vec3 position = _flow->GetTransform()->Position();
    // Raised along y only: a pickup at y = 2 shows its toast at y = 7.
    const glm::vec3 toastPoint = position + glm::vec3(0.0f, kToastHeight, 0.0f);
    // A row accepted as a consumable ends in this branch; only a refused one is tried as equipment
    // and as a weapon.
    if (_consumablesService->TryGiveAmount(row, source, 1.0f)) {
        const auto* data = _consumablesService->Data().GetData(row.Name);
        // The amount has already been given, so missing data or feedback costs only the
        // presentation.
        if (!data || !_feedback)
            return;
        _feedback->ShowConsumableToast(*data->Id(), row.Amount, toastPoint);
        // Finds also open a screen, the video one when the data names a clip. They use the
        // pickup's own position, not the raised toast point.
        if (data->ConsumableType() == Consumables::ConsumableType::Finds) {
            if (!data->VideoClip().empty())
                _feedback->RunFindsVideo(*data, Ui::ScreenOpenType::Auto, true, position);
            else
                _feedback->RunFinds(*data, Ui::ScreenOpenType::Auto, true, position);
        }
        return;
    }
    // Equipment is granted at level 0, and the toast shows 1 whatever the row's amount. An item
    // already at level 0 returns false and shows nothing.
    if (_items && _items->TryEquipmentLevelChange(row.Name, 0) && _feedback)
        _feedback->ShowIconToast(_items->EquipmentSprite(row.Name), 1, toastPoint);
    // An equipment row whose name is also a weapon's gives both.
    if (auto* weapons = agent.WeaponAgent(); weapons && weapons->TryAddWeapon(row.Name) && _items && _feedback) {
        // TryAddWeapon runs before the service checks in the condition, so the weapon is given
        // even without them; an empty sprite drops only the toast.
        const std::string sprite = _items->WeaponSprite(row.Name);
        if (!sprite.empty())
            _feedback->ShowIconToast(sprite, 1, toastPoint);
    }
}

void PickupInteractable::PlayCollectSound() {
    if (!_feedback)
        return;
    // An exception escaping here would skip the effect and the setting of the flag in
    // OnInteractAsync, leaving a paid pickup open to a second payment.
    try {
        _feedback->RequestSoundPlay(_collectSoundId);
    } catch (const std::exception& e) {
        Engine::Log::Error("Pickup '{}' collect sound: {}", _flow->ObjectName(), e.what());
    }
}

void PickupInteractable::PlayCollectVfx(Interaction::IInteractAgent& agent) {
    Engine::Transform* anchor = agent.ConsumablesOutAnchor();
    if (!_feedback || !anchor)
        return;
    try {
        // The anchor is passed as the parent too, which attaches the effect to the agent rather
        // than to the pickup, whose flow is about to clear.
        _feedback->PlayVfxOnce(_collectVfxId, anchor, anchor);
    } catch (const std::exception& e) {
        Engine::Log::Error("Pickup '{}' collect effect: {}", _flow->ObjectName(), e.what());
    }
}

} // namespace Tarnvale::Gameplay::Pickup

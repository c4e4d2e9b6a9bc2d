/*
 * Plays an object's dialog and pays out its rewards when the player closes it. OnInit finds the
 * flow, the services and the dialog view, and ShowDialogue passes that view a completion that sets
 * the saved flags, gives the rewards and raises the complete event, in that order. A dialog
 * replaced by another never reaches this completion, so its flags and rewards stay untouched.
 */
#include "game/progression/dialogs/DialogueRewardView.h"

#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/progression/dialogs/DialogFlow.h"
#include "game/progression/dialogs/DialogView.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::DialogRequests {

const Engine::FieldList<DialogueRewardView>& DialogueRewardView::Fields() {
    static const Engine::FieldList<DialogueRewardView> fields =
        Engine::FieldList<DialogueRewardView>("DialogueRewardView").Field("_dialogView", &DialogueRewardView::_dialogView);
    return fields;
}

void DialogueRewardView::OnCopied(const Engine::CopyMap& map) {
    WorldObjectComponentBase::OnCopied(map);
    _dialogView = map.MapAs(_dialogView);
}

void DialogueRewardView::OnInit() {
    // Found first, since the services below are resolved through it and the dialog view is
    // initialized with it.
    _flow = GetFlow<DialogFlow>();
    if (!_flow)
        throw Engine::InvalidOperationException("DialogueRewardView '" + GetGameObject()->Name() + "' sits on no DialogFlow.");
    if (!_dialogView)
        throw Engine::InvalidOperationException("DialogueRewardView '" + GetGameObject()->Name() + "' has no DialogView.");
    _consumablesService = _flow->Resolve<Consumables::ConsumablesService>();
    // Optional: without toasts the rewards are still given, only without the flights.
    _toastsService = _flow->TryResolve<Gameplay::Toasts::ToastsService>();
    _world = _flow->Resolve<World::WorldObjectsService>();
    _dialogView->Init(*_flow);
}

bool DialogueRewardView::IsFirstInteraction() const { return _dialogView && _dialogView->IsFirstInteraction(); }

bool DialogueRewardView::IsCompleted() const { return _dialogView && _dialogView->IsCompleted(); }

void DialogueRewardView::ShowDialogue() {
    // The dialog can outlast this component, so the completion asks the handle before it touches
    // any member.
    auto life = GetHandle();
    _dialogView->RunDialog([this, life] {
        if (life.IsDestroyed())
            return;
        if (auto* flags = _dialogView->DialogPersistence()) {
            flags->FirstInteraction = true;
            flags->IsCompleted = true;
        }
        // Without a record RunDialog completes at once: the flags are set and the event is raised,
        // but there are no rewards to give.
        if (const auto& config = _dialogView->Config())
            GiveRewards(config->Rewards, kMaxFlyups);
        if (_onCompleteEvent)
            _onCompleteEvent();
    });
}

void DialogueRewardView::Refresh() {
    if (auto* flags = _dialogView->DialogPersistence()) {
        flags->FirstInteraction = false;
        flags->IsCompleted = false;
    }
}

void DialogueRewardView::GiveRewards(const std::vector<Consumables::RewardAmountConfig>& rewards, int maxFlyups) {
    // The player is found by its interface and then cast to the flow, whose transform gives the
    // flights their target. Null here only drops the flights.
    auto* player = dynamic_cast<World::WorldObjectFlow*>(_world->FindFirstOrDefault<World::IPlayerFlow>());
    const Consumables::TransactionSource source(_flow->GetGameObject()->Name(), "Expedition");
    std::vector<std::pair<const Consumables::ConsumableData*, int>> granted;
    for (const auto& row : rewards) {
        // One draw is taken per row, even for a row that is always given, so a supplied roll is
        // called once for each reward.
        const int draw = _roll ? _roll() : Utils::Random::EngineRandom::Range(1, 100);
        const int chance = row.Chance == Consumables::RewardAmountConfig::kAlwaysGiven ? 100 : row.Chance;
        // A chance of 30 passes on a draw of 30 and fails on 31; a row marked as always given
        // counts as 100.
        if (chance < draw)
            continue;
        const Consumables::ConsumableData* data = _consumablesService->Data().GetData(row.Name);
        if (!data)
            throw Engine::InvalidOperationException("Reward dialog '" + _flow->ObjectName() + "' grants '" + row.Name +
                                                    "', which no consumable is.");
        granted.emplace_back(data, row.Amount);
        // Given one unit at a time: an amount of 3 makes three changes of 1, each with the same
        // source.
        for (int i = 0; i < row.Amount; ++i)
            _consumablesService->ChangeAmount(*data->Id(), 1, source);
    }
    // Everything is already granted at this point; what follows only shows it.
    if (granted.empty() || !_toastsService || !player)
        return;
    const glm::vec3 start = _flow->GetTransform()->Position() + glm::vec3(0.0f, 2.0f, 0.0f);
    const glm::vec3 end = player->GetTransform()->Position();
    for (const auto& [data, amount] : granted) {
        // The cap holds per reward, not for all together: with a cap of 3, an amount of 5 makes 3
        // flights and an amount of 2 makes 2. A negative cap means no limit.
        const int flights = maxFlyups >= 0 && maxFlyups < amount ? maxFlyups : amount;
        for (int i = 0; i < flights; ++i)
            _toastsService->ShowConsumableFlyToast(data->Id()->GetGuid(), start, end, nullptr);
    }
}

} // namespace Tarnvale::DialogRequests

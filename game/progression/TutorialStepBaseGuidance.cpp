// The price guidance of the step base: where each missing price entry comes from.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/buildings/IConsumableFlow.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/trade/TradeBuildingFlow.h"
#include "game/buildings/upgrade/UpgradeBuildingFlow.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/WeaponExtension.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablePersistenceIdAsset.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/core/services/time/TimeService.h"
#include "game/expeditions/ExpeditionsFlow.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/ExpeditionLocalizedData.h"
#include "game/localization/UiScreensTutorialData.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/progression/ConsumableSubTaskInfo.h"
#include "game/progression/IHighlightInfoComponent.h"
#include "game/progression/ITutorialScreenPresenter.h"
#include "game/progression/SubTaskOverrideView.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"
#include "game/progression/guidance/TutorialTargetProvider.h"
#include "game/progression/guidance/TutorialUnlockPriceFlow.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Tutorial {

// Walks the player through a price that is short of consumables, one row at a time, showing for
// each where its consumable can be had. CollectConsumableSubTask decides when a pass is needed and
// runs ShowCollectTutorial, which hands the rows in order to ShowConsumableItem. That one picks
// the source with FindEntrySource, sets a focus provider that can call back into
// GetWeaponAttackTarget, and follows the stock until the row is met. The price list may be
// replaced during a wait, so code that resumes must compare the list again before reading a row.
struct TutorialStepBase::EntrySource {
    std::string article;
    RequiredItemType type = RequiredItemType::None;
    // Set for craft and trade sources only; the task info receives it together with the type.
    World::WorldObjectFlow* worldObject = nullptr;
    // Handed to the focus provider as its alternative target; stays null for the expedition and
    // gather sources.
    Engine::Transform* altTarget = nullptr;
};

namespace {

// Takes the text getter as a member pointer, so one helper serves all article texts. Without the
// texts object the fallback constant is returned as it is.
std::string Localize(Localization::UiScreensTutorialData* texts,
                     Localization::DynamicLocalizationBinding& (Localization::UiScreensTutorialData::*binding)(),
                     const std::string& fallback) {
    return texts ? (texts->*binding)().LocalizeText(fallback) : fallback;
}

std::string Format(std::string article, const std::string& value) {
    // Replaces the first placeholder only, and 3 is the length of "{0}". With "Mine", "Go to the
    // {0} Find the" becomes "Go to the Mine Find the"; a translation without the placeholder
    // passes unchanged.
    if (const auto at = article.find("{0}"); at != std::string::npos)
        article.replace(at, 3, value);
    return article;
}

/// The expedition's shown name: its entry's text for the config's key, else the config's Name.
std::string ExpeditionName(const Expeditions::ExpeditionsService& expeditions, const Persistence::PersistenceId& id,
                           const std::string& consumableName) {
    const int index = expeditions.GetExpeditionIndexByPickupName(consumableName);
    const auto* config = expeditions.GetExpeditionsConfig(id);
    // A negative or too large index gives an empty name, so the article's placeholder is then
    // replaced by nothing.
    if (!config || index < 0 || index >= static_cast<int>(config->Expeditions.size()))
        return std::string();
    const auto& expedition = config->Expeditions[static_cast<size_t>(index)];
    const auto* flow = expeditions.GetExpeditionsFlow(id);
    // The same index is used on the flow's own list, which is bounds-checked separately from the
    // config's; when the flow is absent or shorter, the config's name serves.
    if (!flow || index >= static_cast<int>(flow->GetExpeditions().size()))
        return expedition.Name;
    const auto& texts = flow->GetExpeditions()[static_cast<size_t>(index)].ExpeditionLocalizedData;
    Localization::DynamicLocalizationBinding* binding = texts ? texts->GetFromKeySafe(expedition.LocalizedKey) : nullptr;
    return binding ? binding->LocalizeText(expedition.Name) : expedition.Name;
}

} // namespace

// The first match wins, in the order craft building, pickup, expedition, trade building, plain
// gathering. Moving a block changes which source the player is sent to when a consumable has
// several.
TutorialStepBase::EntrySource TutorialStepBase::FindEntrySource(const Consumables::ConsumableData& data) {
    using Texts = Localization::UiScreensTutorialData;
    Texts* texts = _uiScreensTutorialData.get();
    const std::string& name = data.Name();
    for (auto* craft : GetObjects<Buildings::CraftBuildingFlow>())
        if (craft->Config().CraftResult.Name == name)
            return {Localize(texts, &Texts::CraftArticle, CraftArticle), RequiredItemType::Craft, craft, GetTargetPoint(craft)};
    for (auto* pickup : GetObjects<Pickup::PickupFlow>()) {
        // A pickup already taken stays registered but has nothing left to give.
        const auto* collected = pickup->IsDeactivatePersistence();
        // A pickup without the saved flag is passed over just like a taken one.
        if (!collected || collected->Value())
            continue;
        const auto& rewards = pickup->Config().Rewards;
        if (std::any_of(rewards.begin(), rewards.end(), [&name](const auto& row) { return row.Name == name; }))
            return {Localize(texts, &Texts::PickupArticle, PickupArticle), RequiredItemType::None, nullptr, GetTargetPoint(pickup)};
    }
    if (const Persistence::PersistenceId* expedition = _expeditionsService ? _expeditionsService->GetExpeditionByPickupName(name) : nullptr)
        return {Format(Localize(texts, &Texts::PickupExpeditionArticle, PickupExpeditionArticle),
                       ExpeditionName(*_expeditionsService, *expedition, name)),
                RequiredItemType::Expedition, nullptr, nullptr};
    for (auto* trade : GetObjects<Buildings::TradeBuildingFlow>()) {
        const auto& offers = trade->Config().TradeInfoList;
        if (std::any_of(offers.begin(), offers.end(), [&name](const auto& offer) { return offer.TradeResult.Name == name; }))
            return {Localize(texts, &Texts::TradeArticle, TradeArticle), RequiredItemType::Trade, trade, GetTargetPoint(trade)};
    }
    // Nothing produces, holds or trades the consumable, so no target is known here; the provider
    // gets a null alternative and only the consumable's name to search with.
    return {Localize(texts, &Texts::CollectArticle, CollectArticle), RequiredItemType::None, nullptr, nullptr};
}

void TutorialStepBase::ShowOwnTask(Engine::Transform* target) {
    TutorialInfo* info = GetTutorialInfo();
    if (!info)
        return;
    // Shown before the amount is set, because a guidance pass has left its own row's task and
    // count on the screen.
    ShowScreen(*info, target, false, nullptr);
    ScreenSetCollectedAmount(info->CurrentAmountToCollect());
}

// The flow, the override list and the target are held by reference or pointer across many frames,
// so the caller must keep them alive until this task ends.
Engine::Task<> TutorialStepBase::CollectConsumableSubTask(Buildings::IConsumableFlow& consumableFlow,
                                                          const std::vector<SubTaskOverrideView>& subTaskOverrideViews,
                                                          const Persistence::PersistenceId* buildingId, int maxAmountToCollect,
                                                          Engine::Transform* target, Engine::CancellationToken ct) {
    if (!consumableFlow.Price())
        co_return;
    auto clickPanelDown = [this] { return !_screenPresenter->IsWaitClickPanelState(); };
    co_await Engine::WaitUntil(clickPanelDown, ct);
    co_await Engine::Delay(2.0, ct);
    // Evaluated afresh on each call. The goal must still be open and some row must be short: with
    // an amount of 5 and maxAmountToCollect 3, a stock of 14 asks for guidance and 15 does not.
    auto guidanceNeeded = [&] { return !ShouldBeSkippedFromFlow(buildingId) && !SkipByAmount(consumableFlow, maxAmountToCollect); };
    if (guidanceNeeded()) {
        co_await ShowCollectTutorial(consumableFlow, subTaskOverrideViews, buildingId, maxAmountToCollect, ct);
        ShowOwnTask(target);
    }
    // Stays null when the id is null, is no world object id or matches no bench; the loop below
    // then ends only through the flow's state.
    Buildings::UpgradeBuildingFlow* upgradeBuilding = nullptr;
    if (const auto* weaponId = dynamic_cast<const World::WorldObjectId*>(buildingId))
        for (auto* bench : GetObjects<Buildings::UpgradeBuildingFlow>())
            if (bench->WeaponId() && bench->WeaponId()->GetGuid() == weaponId->GetGuid()) {
                upgradeBuilding = bench;
                break;
            }
    // True while the step's own task is on the screen, false after a guidance pass in the loop has
    // replaced it.
    bool oncePerSwitchTutorial = true;
    while (true) {
        if (consumableFlow.GetConsumableFlowState() != Buildings::ConsumableFlowState::Idle)
            co_return;
        TutorialInfo* info = GetTutorialInfo();
        // With a required level of 3, level 2 keeps the loop going and level 3 ends it, even if
        // the flow is still Idle.
        if (upgradeBuilding && info && upgradeBuilding->WeaponUpgrade() &&
            upgradeBuilding->WeaponUpgrade()->GetLevel() >= info->RequiredWeaponLevel())
            co_return;
        // Gives up a frame on every turn. A pass can finish without waiting when its rows are met,
        // so without this the loop could spin inside one frame.
        co_await Engine::Yield(ct);
        if (guidanceNeeded()) {
            co_await ShowCollectTutorial(consumableFlow, subTaskOverrideViews, buildingId, maxAmountToCollect, ct);
            oncePerSwitchTutorial = false;
        } else if (!oncePerSwitchTutorial) {
            // The own task comes back only on a turn that needs no guidance, so passes following
            // one another do not flash it in between. The flag keeps it from being shown again
            // each frame.
            oncePerSwitchTutorial = true;
            ShowOwnTask(target);
        }
    }
}

Engine::Task<> TutorialStepBase::ShowCollectTutorial(Buildings::IConsumableFlow& priceFlow,
                                                     const std::vector<SubTaskOverrideView>& subTaskOverrideViews,
                                                     const Persistence::PersistenceId* buildingId, int maxAmountToCollect,
                                                     Engine::CancellationToken ct) {
    const auto* price = priceFlow.Price();
    if (!price)
        co_return;
    // The rows are the building's own (it finds a row by its address), and the list is replaced while
    // a row's guidance waits (a weapon raised at the bench moves to the next level's price): each row
    // is taken from the list as it stands, and a replaced list ends the walk.
    const std::vector<Consumables::RewardAmountConfig>* rows = price;
    // The buffer address is remembered beside the list address, since the same vector object can
    // be given new contents in another buffer.
    const Consumables::RewardAmountConfig* first = rows->data();
    for (std::size_t i = 0; i < rows->size(); ++i) {
        co_await ShowConsumableItem(priceFlow, subTaskOverrideViews, buildingId, maxAmountToCollect, ct, (*rows)[i]);
        // The list pointer is compared first, so rows is read only while the building still
        // returns that same list. After an early end the caller's loop tests the price again and
        // can start a pass over the new rows.
        if (priceFlow.Price() != rows || rows->data() != first)
            co_return;
    }
}

// buildingPrice must be the row inside the flow's current list, not a copy, because the building
// recognises a row by its address.
Engine::Task<> TutorialStepBase::ShowConsumableItem(Buildings::IConsumableFlow& priceFlow,
                                                    const std::vector<SubTaskOverrideView>& subTaskOverrideViews,
                                                    const Persistence::PersistenceId* buildingId, int maxAmountToCollect,
                                                    Engine::CancellationToken ct, const Consumables::RewardAmountConfig& buildingPrice) {
    const Consumables::ConsumableData* data = GetConsumableData(buildingPrice.Name);
    if (!data) {
        // The cast serves the message only; a flow that is no world object is named "?".
        auto* building = dynamic_cast<World::WorldObjectFlow*>(&priceFlow);
        throw Engine::InvalidOperationException("Step '" + Path() + "': the price of '" +
                                                (building ? building->ObjectName() : std::string("?")) + "' names '" +
                                                buildingPrice.Name + "', which is no consumable of the level.");
    }
    // An amount of 5 with maxAmountToCollect 3 gives a goal of 15. It is worked out once here, so
    // the closing steps can use it after the row itself is gone.
    const int goal = buildingPrice.Amount * maxAmountToCollect;
    if (priceFlow.IsMaxConsumableCount(buildingPrice, *data, goal))
        co_return;

    EntrySource source = FindEntrySource(*data);
    // The callback below holds a raw this, so it carries the handle too and answers null without
    // touching the step once the component is destroyed.
    Engine::Handle<Engine::Component> self = GetHandle();
    auto getTarget = [this, self](const std::string& name, Engine::CancellationToken token) -> Engine::Task<Combat::WeaponAttackTarget*> {
        if (self.IsDestroyed())
            co_return nullptr;
        co_return co_await GetWeaponAttackTarget(name, token);
    };
    // The provider gets a plain pointer to the service; this shared pointer holds it for as long
    // as the row's guidance runs.
    std::shared_ptr<Core::TimeService> time = _tutorialFlow ? _tutorialFlow->TryResolve<Core::TimeService>() : nullptr;
    auto provider = std::make_shared<TutorialTargetProvider>(getTarget, _expeditionsService.get(), _gameplayScreenPresenter.get(),
                                                             _consumablesData.get(), source.altTarget, data->Name(), time.get());
    SetFocusProvider(provider);

    // The entry is reached through a const pointer, so a local copy of its binding does the
    // localizing.
    Localization::DynamicLocalizationBinding title = data->LocalizedText;
    std::string text = source.article + " " + title.LocalizeText(data->Title().second);
    std::string icon = data->Sprite();
    for (const auto& view : subTaskOverrideViews) {
        // Entries lacking an id on either side are skipped, and the first one with the
        // consumable's GUID is used; later duplicates have no effect.
        if (!view.ConsumableId || !view.ConsumableId->Id() || !data->Id() || view.ConsumableId->Id()->GetGuid() != data->Id()->GetGuid())
            continue;
        // The override's icon is taken whatever it holds, while the text changes only if the
        // override has one. The highlight further down still uses the catalogue sprite.
        icon = view.Icon;
        if (!view.Text.empty()) {
            Localization::DynamicLocalizationBinding overrideText = view.LocalizedText;
            text = overrideText.LocalizeText(view.Text);
        }
        break;
    }
    ConsumableSubTaskInfo info(text, priceFlow.GetCurrentAmount(buildingPrice, *data), goal, icon, true, source.worldObject,
                               source.type, data->Id(), nullptr);
    // Both this and info are locals passed to the screen by reference or address; they live in the
    // coroutine frame until the banner has ended.
    TutorialUnlockPriceFlow unlockPriceFlow(priceFlow, *data, buildingPrice);
    ShowScreen(info, nullptr, false, &unlockPriceFlow);
    ScreenSetCollectedAmount(priceFlow.GetCurrentAmount(buildingPrice, *data));

    // Every way out takes the highlight down; the provider goes with this frame.
    struct HighlightScope {
        std::shared_ptr<Engine::IDisposable> handle;
        ~HighlightScope() {
            if (handle)
                handle->Dispose();
        }
    } highlight{_highlightInfoComponent ? _highlightInfoComponent->SetHighlightInfoIcon(data->Sprite(), ct) : nullptr};

    // The row lives in the building's price list, which a raise replaces: from then on it is not read.
    const std::vector<Consumables::RewardAmountConfig>* rows = priceFlow.Price();
    const Consumables::RewardAmountConfig* first = rows ? rows->data() : nullptr;
    auto replaced = [&] { return priceFlow.Price() != rows || (rows && rows->data() != first); };
    // The replacement test stands first so that its short circuit prevents reading a row that has
    // gone.
    while (!replaced() && priceFlow.GetCurrentAmount(buildingPrice, *data) < goal) {
        const int amount = priceFlow.GetCurrentAmount(buildingPrice, *data);
        bool skipTask = false;
        // Also tests for a passed goal or a replaced list before it touches the row, and records
        // that outcome in skipTask, since the wait itself only reports that something happened.
        auto changed = [&] {
            if (ShouldBeSkippedFromFlow(buildingId) || replaced()) {
                skipTask = true;
                return true;
            }
            return priceFlow.GetCurrentAmount(buildingPrice, *data) != amount;
        };
        // Resumes on a change in either direction: with a goal of 15, going from 9 to 12 or from 9
        // down to 7 both refresh the screen and wait again.
        co_await Engine::WaitUntil(changed, ct);
        // Leaves the loop rather than the method, so a skipped row still gets the highlight
        // removal, the full count and the banner.
        if (skipTask)
            break;
        ScreenSetCollectedAmount(priceFlow.GetCurrentAmount(buildingPrice, *data));
    }
    highlight.handle->Dispose();
    // Emptied so that the scope's destructor does not dispose the same handle a second time.
    highlight.handle = nullptr;
    // Shows the goal instead of the stock: 17 held of 15 reads as 15, and a row ended early also
    // closes as full. The row is not read here, as it may have been replaced.
    ScreenSetCollectedAmount(goal);
    co_await _screenPresenter->RunCompleteAsync();
    provider->Dispose();
}

Engine::Task<Combat::WeaponAttackTarget*> TutorialStepBase::GetWeaponAttackTarget(const std::string& consumableName,
                                                                                  Engine::CancellationToken ct) {
    const World::WorldObjectId* melee = _tutorialFlow ? _tutorialFlow->MeleeWeaponTypeId() : nullptr;
    // This first search only tells whether the weapon exists, so that a player without it is not
    // waited for; its list is discarded and built again after the wait.
    if (!melee || !GetWeaponAttackTargets(*melee, _attackTargets))
        co_return nullptr;
    World::IPlayerFlow* player = co_await GetObjectFirstAsync<World::IPlayerFlow>(ct);
    // The player is found through its interface, and the cast reaches the world object that
    // carries the transform.
    auto* playerFlow = dynamic_cast<World::WorldObjectFlow*>(player);
    // The search may have waited frames for the player: take the targets as they stand now.
    if (!GetWeaponAttackTargets(*melee, _attackTargets) || !playerFlow)
        co_return nullptr;
    // Nothing suspends from the refill to the end of the loop, so the shared buffer cannot be
    // refilled by another call while it is being walked.
    const glm::vec3 from = playerFlow->GetTransform()->Position();
    Combat::WeaponAttackTarget* nearest = nullptr;
    // The starting zero is never compared, because the first accepted target is taken on the null
    // test alone.
    float nearestDistance = 0.0f;
    for (Combat::WeaponAttackTarget* target : _attackTargets) {
        // Targets that yield none of this consumable are no candidates, however near; if none
        // yields it the result is null.
        if (target->GetReward(consumableName) <= 0)
            continue;
        const float distance = glm::distance(from, target->GetTransform()->Position());
        // Strictly nearer only: a tie keeps the earlier target.
        if (!nearest || distance < nearestDistance) {
            nearest = target;
            nearestDistance = distance;
        }
    }
    co_return nearest;
}

bool TutorialStepBase::GetWeaponAttackTargets(const World::WorldObjectId& weaponTypeId,
                                              std::vector<Combat::WeaponAttackTarget*>& targets) const {
    if (!_world) {
        // The buffer is reused between calls, so it is emptied here too; otherwise a failed call
        // would leave the previous call's pointers in it.
        targets.clear();
        return false;
    }
    return Combat::WeaponExtension::GetWeaponAttackTargets(*_world, weaponTypeId, targets);
}

std::shared_ptr<World::WorldObjectId> TutorialStepBase::GetWeaponTypeIdByWorldObjectId(const World::WorldObjectId& worldObjectId) const {
    if (!_world || !_weaponsData)
        return nullptr;
    return Combat::WeaponExtension::GetWeaponTypeIdByWorldObjectId(*_world, worldObjectId, *_weaponsData);
}

} // namespace Tarnvale::Gameplay::Tutorial

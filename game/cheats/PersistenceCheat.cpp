/*
 * Fills a level's storage with test entries and hands out consumables, both sized by the panel's
 * FillingAmount. The first button takes it as the number of entries to add, the second as both the
 * amount given and the limit on how many consumables get it. The storage id is made once and
 * reused, so repeated fills build on the same component.
 */
#include "game/cheats/PersistenceCheat.h"

#include <string>

#include "engine/core/Log.h"
#include "game/cheats/CheatOptions.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/consumables/TransactionSource.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/PersistenceType.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/persistence/catalogue/ServicePersistentComponents.h"

namespace Tarnvale::Project::Cheats {

namespace {
// Not a GUID: the filler object lands under the all-zero GUID of the Test file.
constexpr const char* kFillerGuidText = "dasdsadasdasdssadsadsadsacewrnhgmjynhfnyuad";
} // namespace

PersistenceCheat::PersistenceCheat(std::shared_ptr<Persistence::LevelPersistenceService> level,
                                   std::shared_ptr<Persistence::SharedPersistenceService> shared,
                                   std::shared_ptr<const Consumables::ConsumablesData> consumablesData,
                                   std::shared_ptr<Consumables::ConsumablesService> consumables)
    : _level(std::move(level)), _shared(std::move(shared)), _consumablesData(std::move(consumablesData)),
      _consumables(std::move(consumables)) {}

void PersistenceCheat::Initialize() {
    _options = CheatOptions::Current();
    _subscriptions.Add(_options->FillingPersistenceLevel, [this] { FillingPersistenceLevel(); });
    _subscriptions.Add(_options->AddAllConsumables, [this] { AddAllConsumables(); });
}

void PersistenceCheat::Dispose() { _subscriptions.RemoveAll(); }

void PersistenceCheat::FillingPersistenceLevel() {
    // Made on the first press and kept, so later presses find the entries of earlier ones.
    if (!_levelCustomId)
        _levelCustomId = Persistence::PersistenceId::CreateWithGuidString(kFillerGuidText, Persistence::PersistenceType::Test);
    auto component = Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::FillingTestPersistentComponent>(*_level, *_levelCustomId);
    int n = _options->FillingAmount();
    int k = 0;
    while (n > 0) {
        // The map is created only when an entry is about to go in; an amount of 0 or less leaves
        // it unset.
        if (!component->Test)
            component->Test.emplace();
        std::string key = "levelTest_" + std::to_string(k++);
        // A taken key advances k but not n, so the amount counts new entries only. With
        // levelTest_0 and levelTest_1 present and an amount of 2, the loop passes over those two
        // and adds levelTest_2 and levelTest_3.
        if (component->Test->contains(key))
            continue;
        component->Test->emplace(std::move(key), Persistence::FillingTestArPersistentComponent{
                                                     "LevelTest1", "LevelTest2", "LevelTest3", "LevelTest4"});
        --n;
    }
    // Runs even when no entry was added.
    component->ForceSave();
    // With nothing asked and nothing filled yet there is no dictionary: it counts as empty.
    Engine::Log::Warning("PersistenceLevelCount: {}", component->Test ? component->Test->size() : 0);
}

void PersistenceCheat::AddAllConsumables() {
    const Consumables::TransactionSource source("Get", "Get");
    int i = 0;
    for (const auto& consumable : _consumablesData->GetData()) {
        const int amount = _options->FillingAmount();
        // With an amount of 2, i = 0, 1 and 2 pass and 3 returns, so three consumables get 2 each.
        // An amount of 0 still reaches the first consumable, with 0, and a negative one returns at
        // once.
        if (i > amount)
            return;
        Consumables::RewardAmountConfig reward;
        reward.Name = consumable.Name();
        reward.Amount = amount;
        _consumables->TryGiveAmount(reward, source, 1.0f);
        // Counts the consumables tried, whatever TryGiveAmount made of each.
        ++i;
    }
}

} // namespace Tarnvale::Project::Cheats

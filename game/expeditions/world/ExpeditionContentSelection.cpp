/*
 * Decides which enemy spawners, chests, pickups, weapon targets and survivors of an expedition
 * zone are on. Select finds the zone and runs one step per kind of content: switch the candidates
 * off, choose some, switch those on. Spawners and chests that already have saved objects are
 * preferred to a fresh draw, so a restart repeats the earlier choice. The chosen objects are kept
 * as raw pointers in member lists until Clear, which also removes their saved objects so that the
 * next run draws anew.
 */
#include "game/expeditions/world/ExpeditionContentSelection.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/health/Health.h"
#include "game/combat/survivors/SurvivorFlow.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/utils/collections/ListExtension.h"
#include "game/expeditions/ExpeditionsConfig.h"
#include "game/expeditions/world/ExpeditionChest.h"
#include "game/expeditions/world/ExpeditionWorldFlows.h"
#include "game/interaction/pickups/PickupConfig.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Expeditions {

namespace {
namespace SelectionExt = Persistence::PersistenceServiceExtension;

// A flow without an id counts as unsaved, so callers may dereference TryGetId once this has
// returned true.
bool HasSavedObject(Persistence::LevelPersistenceService& storage, const World::WorldObjectFlow& flow) {
    const auto* id = flow.TryGetId();
    return id && SelectionExt::Has(storage, *id);
}

template <typename T>
std::vector<T*> SavedAmong(Persistence::LevelPersistenceService& storage, const std::vector<T*>& list) {
    // The list's order is kept. An empty result tells the callers that nothing was chosen before
    // and that they have to draw.
    std::vector<T*> saved;
    for (auto* flow : list)
        if (HasSavedObject(storage, *flow))
            saved.push_back(flow);
    return saved;
}

template <typename T>
void SwitchAll(const std::vector<T*>& list, bool on) {
    for (auto* flow : list)
        flow->GetGameObject()->SetActive(on);
}

void RemoveSaved(Persistence::LevelPersistenceService& storage, const World::WorldObjectFlow& flow) {
    // A second call for the same flow finds no saved object and does nothing, so Clear may pass
    // over a chosen object twice.
    if (HasSavedObject(storage, flow))
        storage.Remove(*flow.TryGetId());
}
} // namespace

Engine::GameObject* ExpeditionContentSelection::FindZone(Engine::Transform* objectsRoot, int expeditionIndex) {
    if (!objectsRoot)
        return nullptr;
    // From here on the result is not null: an index outside the zones, or an empty slot in the
    // list, falls back to the root. With three zones, index 2 gives the third one, while 3 or -1
    // gives the root.
    Engine::GameObject* root = objectsRoot->GetGameObject();
    if (auto* selection = root->GetComponentInChildren<ExpeditionZoneSelectionFlow>()) {
        const auto& zones = selection->Zones();
        if (expeditionIndex >= 0 && expeditionIndex < static_cast<int>(zones.size()) && zones[static_cast<size_t>(expeditionIndex)])
            return zones[static_cast<size_t>(expeditionIndex)];
    }
    return root;
}

void ExpeditionContentSelection::Select(const ExpeditionContentContext& c) {
    Engine::GameObject* zone = FindZone(c.ObjectsRoot, c.ExpeditionIndex);
    // The zone is null just when the root is, so the steps below may use both. EntryConfig and
    // WorldObjects may still be null here; the steps that read them check for it.
    if (!zone || !c.Config || !c.Random || !c.LevelPersistence)
        return;
    // The shuffles in these steps draw from the same Random, so changing their order changes what
    // a given random sequence selects.
    SelectEnemies(c, *zone);
    SelectChests(c, *zone);
    HandOwnRewards(c);
    SelectPickups(c, *zone);
    SelectWeaponTargets(c, *zone);
    RestoreWorldObjects(c, *zone);
    SelectSurvivors(c, *zone);
}

void ExpeditionContentSelection::SelectEnemies(const ExpeditionContentContext& c, Engine::GameObject& zone) {
    auto spawners = zone.GetComponentsInChildren<Combat::EnemySpawnerFlow>();
    // Switching the candidates off first means that those not chosen need no further handling.
    SwitchAll(spawners, false);
    Utils::ListExtension::Shuffle(spawners, *c.Random);
    // The shuffle above runs even when a saved choice exists. It then affects just the order of
    // the chosen spawners, not which ones they are.
    auto chosen = SavedAmong(*c.LevelPersistence, spawners);
    if (chosen.empty()) {
        // A negative setting counts as 0 and the number of spawners is the upper limit: with 6
        // spawners, a setting of 4 takes the first 4 of the shuffled list, 9 takes 6 and -1 takes
        // none.
        const size_t n = std::min(spawners.size(), static_cast<size_t>(std::max(0, c.Config->EnemiesOnLevel)));
        chosen.assign(spawners.begin(), spawners.begin() + static_cast<std::ptrdiff_t>(n));
    }
    _expeditionEnemySpawners = chosen;
    for (auto* spawner : chosen) {
        spawner->GetGameObject()->SetActive(true);
        if (!c.WorldObjects)
            continue;
        // The spawner is active before it is added, and added before it is run. Without a world
        // objects service it is just switched on.
        c.WorldObjects->AddObject(*spawner);
        c.WorldObjects->RunObject(*spawner);
    }
}

void ExpeditionContentSelection::SelectChests(const ExpeditionContentContext& c, Engine::GameObject& zone) {
    auto chests = zone.GetComponentsInChildren<ExpeditionChestFlow>();
    // A chest with its own list is no zone's: the whole root as the zone must leave it alone.
    std::erase_if(chests, [](const ExpeditionChestFlow* chest) { return chest->HasOwnRewards(); });
    SwitchAll(chests, false);
    Utils::ListExtension::Shuffle(chests, *c.Random);
    auto chosen = SavedAmong(*c.LevelPersistence, chests);
    const auto& lists = c.Config->Chests;
    if (chosen.empty()) {
        // One chest per reward list. With 3 lists and 5 chests, the first 3 shuffled chests get
        // the indexes 0, 1 and 2 and the other 2 stay off; with 2 chests the third list is not
        // handed out.
        const size_t n = std::min(lists.size(), chests.size());
        for (size_t i = 0; i < n; ++i)
            chests[i]->SetConfigIndex(static_cast<int>(i));
        chosen.assign(chests.begin(), chests.begin() + static_cast<std::ptrdiff_t>(n));
    }
    _expeditionChests.clear();
    const int maxFlyups = c.EntryConfig ? c.EntryConfig->MaxFlyups : -1;
    for (auto* chest : chosen) {
        // The saved index wins over the one on the chest, so after a restart a chest pays from the
        // same list although the shuffle has put it at another position.
        int k = chest->GetConfigIndex();
        std::shared_ptr<Persistence::ExpeditionChestPersistentComponent> saved;
        if (const auto* id = chest->TryGetId();
            id && SelectionExt::TryGetComponent<Persistence::ExpeditionChestPersistentComponent>(*c.LevelPersistence, *id, saved))
            k = saved->Value();
        if (k < 0 || k >= static_cast<int>(lists.size())) {
            // A saved index of another config: the chest has no list to pay from.
            Engine::Log::Error("[Expeditions] Chest '{}' saves reward list {}, and the expedition has {}; the chest stays off",
                               chest->ObjectName(), k, lists.size());
            // The chest is left out of _expeditionChests as well. Its saved object is still found
            // by RemoveRecords, which searches the hierarchy and not this list.
            continue;
        }
        // The rewards are in place before the chest is switched on. Without an entry config the
        // flyup limit passed along is -1.
        for (const auto& row : lists[static_cast<size_t>(k)])
            chest->AddRewards(row, maxFlyups);
        chest->GetGameObject()->SetActive(true);
        _expeditionChests.push_back(chest);
    }
}

void ExpeditionContentSelection::HandOwnRewards(const ExpeditionContentContext& c) {
    const int maxFlyups = c.EntryConfig ? c.EntryConfig->MaxFlyups : -1;
    // This searches from the root, not the zone, and does not switch the chests on or off. The
    // check for empty Rewards keeps a second Select from adding the same rows again.
    for (auto* chest : c.ObjectsRoot->GetGameObject()->GetComponentsInChildren<ExpeditionChestFlow>())
        if (chest->HasOwnRewards() && chest->Rewards().empty())
            for (const auto& row : chest->OwnRewards())
                chest->AddRewards(row, maxFlyups);
}

void ExpeditionContentSelection::SelectPickups(const ExpeditionContentContext& c, Engine::GameObject& zone) {
    auto pickups = zone.GetComponentsInChildren<Pickup::PickupFlow>();
    SwitchAll(pickups, false);
    // The pickups are already off at this point, so a quest without a pickup list shows none of
    // them.
    if (!c.Config->Quest.Pickups)
        return;
    Utils::ListExtension::Shuffle(pickups, *c.Random);
    for (const auto& row : *c.Config->Quest.Pickups) {
        for (auto* pickup : pickups) {
            // A quest row is matched with a pickup through the name of the first reward in the
            // pickup's config; later rewards are not looked at. The first match in shuffled order
            // is switched on. Nothing is saved, so the place is drawn again at the next start.
            const auto config = Core::ConfigsServiceExtension::Get<Pickup::PickupConfig>(*c.Configs, pickup->ConfigId());
            if (!config.Rewards.empty() && config.Rewards.front().Name == row.Name) {
                pickup->GetGameObject()->SetActive(true);
                break;
            }
        }
    }
}

void ExpeditionContentSelection::SelectWeaponTargets(const ExpeditionContentContext& c, Engine::GameObject& zone) {
    auto spawners = zone.GetComponentsInChildren<ExpeditionWorldObjectSpawnerFlow>();
    if (spawners.empty())
        return;
    SwitchAll(spawners, false);
    Utils::ListExtension::Shuffle(spawners, *c.Random);
    auto chosen = SavedAmong(*c.LevelPersistence, spawners);
    if (chosen.empty()) {
        // Same limits as for the enemies: an Objects setting of 2 with 5 spawners takes 2, and a
        // negative one takes none.
        const size_t n = std::min(spawners.size(), static_cast<size_t>(std::max(0, c.Config->Objects)));
        chosen.assign(spawners.begin(), spawners.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // Unlike the enemy spawners, these are just switched on here, not added to the world objects
    // service or run.
    SwitchAll(chosen, true);
    _expeditionWeaponTargetsSpawners = chosen;
}

void ExpeditionContentSelection::RestoreWorldObjects(const ExpeditionContentContext& c, Engine::GameObject& zone) {
    // Without an entry config, or with the setting off, the Health components keep their
    // persistence as it is.
    if (!c.EntryConfig || !c.EntryConfig->RestoreWorldObjects)
        return;
    for (auto* flow : zone.GetComponentsInChildren<World::WorldObjectFlow>()) {
        if (!flow->GetGameObject()->GetComponentInChildren<Combat::Health>(true))
            continue;
        if (auto* health = flow->GetGameObject()->GetComponentInChildren<Combat::Health>())
            health->SetWithPersistence(false);
    }
}

void ExpeditionContentSelection::SelectSurvivors(const ExpeditionContentContext& c, Engine::GameObject& zone) {
    // No shuffle and nothing saved: the same survivors wait at every start.
    _expeditionsSurvivors = zone.GetComponentsInChildren<Combat::SurvivorFlow>();
    SwitchAll(_expeditionsSurvivors, false);
    // The list keeps the survivors that stay off too, so its size is not the number shown: with 5
    // in the zone and a setting of 2, entries 0 and 1 are on.
    const size_t n = std::min(_expeditionsSurvivors.size(), static_cast<size_t>(std::max(0, c.Config->Survivors)));
    for (size_t i = 0; i < n; ++i)
        _expeditionsSurvivors[i]->GetGameObject()->SetActive(true);
}

void ExpeditionContentSelection::Clear(Engine::Transform* objectsRoot, Persistence::LevelPersistenceService& storage) {
    // These loops dereference the stored pointers, so the chosen objects must still exist when
    // Clear is called. They also work with a null root, for which RemoveRecords returns at once.
    for (auto* spawner : _expeditionEnemySpawners)
        RemoveSaved(storage, *spawner);
    for (auto* chest : _expeditionChests)
        RemoveSaved(storage, *chest);
    for (auto* spawner : _expeditionWeaponTargetsSpawners)
        RemoveSaved(storage, *spawner);
    RemoveRecords(objectsRoot, storage);
    // The lists are emptied last because the loops above need them to find the saved objects.
    _expeditionEnemySpawners.clear();
    _expeditionChests.clear();
    _expeditionWeaponTargetsSpawners.clear();
    _expeditionsSurvivors.clear();
}

void ExpeditionContentSelection::RemoveRecords(Engine::Transform* objectsRoot, Persistence::LevelPersistenceService& storage) {
    if (!objectsRoot)
        return;
    const Engine::GameObject* root = objectsRoot->GetGameObject();
    // The boss and minion spawners are never chosen, yet keep died counts: a replay needs its boss.
    for (auto* spawner : root->GetComponentsInChildren<Combat::EnemySpawnerFlow>(true))
        RemoveSaved(storage, *spawner);
    // Chests outside the zones too: they are opened in every run.
    for (auto* chest : root->GetComponentsInChildren<ExpeditionChestFlow>(true))
        RemoveSaved(storage, *chest);
    for (auto* spawner : root->GetComponentsInChildren<ExpeditionWorldObjectSpawnerFlow>(true))
        RemoveSaved(storage, *spawner);
    // Without its saved object, the zone selection finds no earlier zone index at its next init
    // and draws again.
    for (auto* selection : root->GetComponentsInChildren<ExpeditionZoneSelectionFlow>(true))
        RemoveSaved(storage, *selection);
}

} // namespace Tarnvale::Gameplay::Expeditions

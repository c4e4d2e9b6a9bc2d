/*
 * Checks that the ids authored on tutorial steps lead to objects of the right kind in the same
 * level template. ShippedLevel loads one template and indexes its world objects by id; the tests
 * then collect the steps of one type after another and look their ids up through Names or Find.
 * Ids of consumables and equipment are looked up in catalogue assets instead. An optional id may
 * be unset but must resolve once set, while a required one fails either way. Counts of steps guard
 * some of the loops against passing with nothing to check.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/equipment/EquipmentId.h"
#include "game/combat/equipment/EquipmentsData.h"
#include "game/combat/survivors/SurvivorFlow.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/consumables/ConsumablesData.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/progression/offers/TargetResourceFlow.h"
#include "game/progression/steps/DamageTutorialSteps.h"
#include "game/progression/steps/EnemyKillTutorialSteps.h"
#include "game/progression/steps/EquipmentsTutorialStep.h"
#include "game/progression/steps/ExpeditionTargetTutorialStep.h"
#include "game/progression/steps/PickupTutorialStep.h"
#include "game/progression/steps/SurvivorsTutorialSteps.h"
#include "game/progression/steps/UnlockAnyBuildingTutorialStep.h"
#include "game/progression/steps/UnlockBuildingTutorialStep.h"
#include "game/progression/steps/UpgradeTutorialStep.h"
#include "game/startup/GameStartup.h"
#include "game/world/ITargetDescriptionTutorialComponent.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdAsset.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

namespace T = Gameplay::Tutorial;

/// A shipped level's world objects by id.
class ShippedLevel {
public:
    explicit ShippedLevel(const char* name)
        : _content(SourceDir() / "content", _components, _assets, _scenes) {
        // The database was built while the registries were still empty, so the types have to be
        // added before LoadTemplate needs them.
        Startup::GameStartup::RegisterContentTypes(_components, _assets);
        root = _content.LoadTemplate(name);
        std::vector<World::WorldObjectFlow*> flows;
        // A template that did not load leaves root null and the index empty, so the test can
        // report it through its own assertion.
        if (root)
            root->GetComponentsInChildren(flows, true);
        for (auto* flow : flows)
            if (const auto* id = flow->TryGetId())
                _byId.emplace(id->GetGuid().ToString(), flow);
    }

    /// Whether an object of kind K has the id.
    template <typename K>
    bool Names(const World::WorldObjectId* id) const {
        // An unset id counts as not found, which makes a required id fail when it is missing.
        if (!id)
            return false;
        // Several flows may carry one id, so each is tried until one has kind K. With a building
        // and a pickup under the same id, Names succeeds for either kind.
        auto [first, last] = _byId.equal_range(id->GetGuid().ToString());
        for (auto it = first; it != last; ++it)
            if (dynamic_cast<K*>(it->second))
                return true;
        return false;
    }
    template <typename A>
    std::shared_ptr<A> Catalogue(const char* guid) {
        // Asks the content database rather than the id index, because catalogues are assets and
        // not world objects. The tests assert the result before using it.
        return _content.FindAsset<A>(guid);
    }

    /// The first object of kind K with the id, or null.
    template <typename K>
    K* Find(const World::WorldObjectId* id) const {
        if (!id)
            return nullptr;
        auto [first, last] = _byId.equal_range(id->GetGuid().ToString());
        // Equal keys keep the order they were added in, so "first" means first in the order
        // GetComponentsInChildren filled the list.
        for (auto it = first; it != last; ++it)
            if (auto* typed = dynamic_cast<K*>(it->second))
                return typed;
        return nullptr;
    }

    Engine::GameObject* root = nullptr;

private:
    // Members are built in this order and destroyed in reverse. The database comes after the
    // registries and the scene manager it is given, so they exist before it and outlast it.
    Engine::ComponentTypeRegistry _components;
    Engine::AssetTypeRegistry _assets;
    Engine::SceneManager _scenes;
    Engine::ContentDatabase _content;
    // Plain pointers to flows of the loaded template, not owned here. A multimap keeps every flow
    // when ids repeat, where a map would keep only the first.
    std::multimap<std::string, World::WorldObjectFlow*> _byId;
};

const World::WorldObjectId* MarkerOf(const T::CollectOneTimeResource& offer) {
    // Null stands for an offer without a marker, whether the target asset is unset or holds no id.
    return offer.TargetWorldObjectId ? offer.TargetWorldObjectId->Id().get() : nullptr;
}

class TutorialStepKindsContentTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TutorialStepKindsContentTest, EveryStepsIdsNameObjectsOfTheirKind) {
    ShippedLevel level(GetParam());
    ASSERT_NE(level.root, nullptr);
    auto consumables = level.Catalogue<Consumables::ConsumablesData>("bff2f7a6816c4733bde1083e53751374");
    auto equipments = level.Catalogue<Gameplay::Combat::EquipmentsData>("e5a7c9db4c6f4b8dae5a7c9db4c6f4b3");
    // The loops below dereference both catalogues, so a missing one ends the test here.
    ASSERT_TRUE(consumables && equipments);
    // A marker is optional: null passes here, although Names alone would refuse it.
    auto marker = [&level](const World::WorldObjectId* id) {
        return !id || level.Names<Gameplay::OneTimeResource::Consumable::TargetResourceFlow>(id);
    };

    std::vector<T::UnlockBuildingTutorialStep*> unlocks;
    level.root->GetComponentsInChildren(unlocks, true);
    EXPECT_FALSE(unlocks.empty()) << "both base levels ship unlock steps";
    for (const auto* step : unlocks) {
        const std::string at = step->GetGameObject()->Path();
        // The building is required, so there is no null test: Names turns null into a failure. The
        // weapon and the marker below are optional.
        EXPECT_TRUE(level.Names<Gameplay::Buildings::UnlockBuildingFlow>(step->BuildingId())) << at;
        EXPECT_TRUE(!step->WeaponId() || level.Names<Gameplay::Combat::UpgradeFlow>(step->WeaponId())) << at;
        EXPECT_TRUE(marker(MarkerOf(step->OneTimeResource()))) << at;
    }
    std::vector<T::UnlockAnyBuildingTutorialStep*> anys;
    level.root->GetComponentsInChildren(anys, true);
    for (const auto* step : anys) {
        // An empty list would slip through the loop below, so it is refused first.
        EXPECT_FALSE(step->BuildingIds().empty()) << step->GetGameObject()->Path();
        for (const auto& id : step->BuildingIds())
            EXPECT_TRUE(id && level.Names<Gameplay::Buildings::UnlockBuildingFlow>(id->Id().get())) << step->GetGameObject()->Path();
    }
    std::vector<T::UpgradeTutorialStep*> upgrades;
    level.root->GetComponentsInChildren(upgrades, true);
    for (const auto* step : upgrades) {
        EXPECT_TRUE(level.Names<Gameplay::Combat::UpgradeFlow>(step->WeaponId())) << step->GetGameObject()->Path();
        EXPECT_TRUE(marker(MarkerOf(step->OneTimeResource()))) << step->GetGameObject()->Path();
    }
    std::vector<T::PickupTutorialStep*> pickups;
    level.root->GetComponentsInChildren(pickups, true);
    for (const auto* step : pickups) {
        const std::string at = step->GetGameObject()->Path();
        // What is picked up must be in the consumables catalogue. The two object ids are optional
        // and differ in strictness: the first may name any world object, the second only a pickup.
        EXPECT_TRUE(step->PickupableId() && consumables->GetData(*step->PickupableId())) << at;
        EXPECT_TRUE(!step->WorldObjectId() || level.Names<World::WorldObjectFlow>(step->WorldObjectId())) << at;
        EXPECT_TRUE(!step->PickupWorldObjectId() || level.Names<Gameplay::Pickup::PickupFlow>(step->PickupWorldObjectId())) << at;
    }
    std::vector<T::PickupWeaponTutorialStep*> weapons;
    level.root->GetComponentsInChildren(weapons, true);
    for (const auto* step : weapons)
        EXPECT_TRUE(level.Names<Gameplay::Pickup::PickupFlow>(step->WorldObjectId())) << step->GetGameObject()->Path();
    std::vector<T::PickupEquipmentTutorialStep*> equipment;
    level.root->GetComponentsInChildren(equipment, true);
    for (const auto* step : equipment) {
        // Casting a null, or an id of another type, gives null, so both fail the check below
        // instead of reaching the catalogue.
        const auto* id = dynamic_cast<const Gameplay::Combat::EquipmentId*>(step->PickupableId());
        EXPECT_TRUE(id && equipments->GetData(*id)) << step->GetGameObject()->Path();
        EXPECT_TRUE(!step->WorldObjectId() || level.Names<World::WorldObjectFlow>(step->WorldObjectId())) << step->GetGameObject()->Path();
    }

    // The combat and gear steps: each names what it waits on, or it would wait for good.
    std::vector<T::DamageTutorialStep*> damages;
    level.root->GetComponentsInChildren(damages, true);
    for (const auto* step : damages)
        EXPECT_TRUE(level.Names<World::WorldObjectFlow>(step->TargetId())) << step->GetGameObject()->Path();
    std::vector<T::DamageAnyTutorialStep*> anyTargets;
    level.root->GetComponentsInChildren(anyTargets, true);
    // Only presence is checked here; the weapon type is not looked up in the level or in a
    // catalogue.
    for (const auto* step : anyTargets)
        EXPECT_NE(step->WeaponTypeId(), nullptr) << step->GetGameObject()->Path();
    std::vector<T::DamageAnyByIdTutorialStep*> listed;
    level.root->GetComponentsInChildren(listed, true);
    for (const auto* step : listed) {
        EXPECT_FALSE(step->Ids().empty()) << step->GetGameObject()->Path();
        for (const auto& id : step->Ids())
            EXPECT_TRUE(id && level.Names<World::WorldObjectFlow>(id->Id().get())) << step->GetGameObject()->Path();
    }
    std::vector<T::EnemyKillTutorialStep*> kills;
    level.root->GetComponentsInChildren(kills, true);
    for (const auto* step : kills)
        EXPECT_TRUE(level.Names<Gameplay::Combat::EnemySpawnerFlow>(step->SpawnerId())) << step->GetGameObject()->Path();
    std::vector<T::EnemiesKillTutorialStep*> clears;
    level.root->GetComponentsInChildren(clears, true);
    // Looser than the lists above: an empty list, empty entries and entries without an id all
    // pass; only an id that is set must name an enemy spawner.
    for (const auto* step : clears)
        for (const auto& id : step->SpawnerIds())
            EXPECT_TRUE(!id || !id->Id() || level.Names<Gameplay::Combat::EnemySpawnerFlow>(id->Id().get()))
                << step->GetGameObject()->Path();
    std::vector<T::EquipmentsTutorialStep*> gear;
    level.root->GetComponentsInChildren(gear, true);
    for (const auto* step : gear) {
        const auto* id = dynamic_cast<const Gameplay::Combat::EquipmentId*>(step->EquipmentId());
        EXPECT_TRUE(id && equipments->GetData(*id)) << step->GetGameObject()->Path();
    }
    // The two kinds are added up, so one kill step and no clear step passes as 1 + 0, and so does
    // the reverse; one of each gives 2 and fails.
    EXPECT_EQ(kills.size() + clears.size(), 1u) << "each base level teaches one fight";
}

INSTANTIATE_TEST_SUITE_P(Levels, TutorialStepKindsContentTest, ::testing::Values("Level_1", "Level_2"),
                         [](const auto& info) { return std::string(info.param); });

// The survivor, expedition-target and expedition-find steps wait on what they name: a wrong id holds the chain for good.
class ExpeditionStepKindsContentTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ExpeditionStepKindsContentTest, SurvivorAndTargetStepsNameObjectsOfTheirKind) {
    ShippedLevel level(GetParam());
    ASSERT_NE(level.root, nullptr);
    std::vector<T::SurvivorsTutorialStep*> survivors;
    level.root->GetComponentsInChildren(survivors, true);
    for (const auto* step : survivors) {
        EXPECT_FALSE(step->SurvivorIds().empty()) << step->GetGameObject()->Path();
        for (const auto& id : step->SurvivorIds())
            EXPECT_TRUE(id && level.Names<Gameplay::Combat::SurvivorFlow>(id->Id().get())) << step->GetGameObject()->Path();
    }
    std::vector<T::SurvivorsInExpeditionTutorialStep*> cars;
    level.root->GetComponentsInChildren(cars, true);
    for (const auto* step : cars) {
        // Both ids are required, but the car may be a world object of any kind while the survivor
        // must be a SurvivorFlow.
        EXPECT_TRUE(level.Names<World::WorldObjectFlow>(step->ExpeditionCarId())) << step->GetGameObject()->Path();
        EXPECT_TRUE(level.Names<Gameplay::Combat::SurvivorFlow>(step->SurvivorId())) << step->GetGameObject()->Path();
    }
    std::vector<T::ExpeditionTargetTutorialStep*> targets;
    level.root->GetComponentsInChildren(targets, true);
    for (const auto* step : targets) {
        // Find is used rather than Names because the object itself is inspected next; hence also
        // the fatal assertion.
        auto* target = level.Find<World::WorldObjectFlow>(step->TargetObjectId());
        ASSERT_NE(target, nullptr) << step->GetGameObject()->Path();
        EXPECT_NE(target->GetGameObject()->GetComponent<World::ITargetDescriptionTutorialComponent>(), nullptr)
            << step->GetGameObject()->Path() << ": the target tells whether its goal is done";
    }
    auto consumables = level.Catalogue<Consumables::ConsumablesData>("bff2f7a6816c4733bde1083e53751374");
    ASSERT_TRUE(consumables);
    std::vector<T::PickupWithExpeditionsTutorialStep*> finds;
    level.root->GetComponentsInChildren(finds, true);
    for (const auto* step : finds) {
        EXPECT_TRUE(step->PickupableId() && consumables->GetData(*step->PickupableId())) << step->GetGameObject()->Path();
        EXPECT_TRUE(!step->WorldObjectId() || level.Names<World::WorldObjectFlow>(step->WorldObjectId())) << step->GetGameObject()->Path();
    }
    const std::string name = GetParam();
    // One total covers three kinds: Mines expects 2, Level_1 expects 1 and Level_2, which matches
    // neither name, expects 0. A step changed from one of these kinds to another leaves the total
    // as it was.
    EXPECT_EQ(survivors.size() + cars.size() + targets.size(), name == "Mines" ? 2u : name == "Level_1" ? 1u : 0u);
    EXPECT_EQ(finds.size(), name == "Level_2" ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, ExpeditionStepKindsContentTest, ::testing::Values("Level_1", "Level_2", "Mines"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace Tarnvale::Testing

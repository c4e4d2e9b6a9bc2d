/*
 * Checks where a quest's go button leads: `GetNearestObject` has to pick the right target, and a
 * click that finds none must leave the task screen untouched. Each test places targets around
 * `from`, adds a quest component by hand and calls `Construct` on it before anything else. The
 * quests share the fixture's world, which supplies the targets, and one recording screen, whose
 * `calls` list shows whether a click opened anything.
 */
#include <memory>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/quests/kinds/DestroyEnemyQuest.h"
#include "game/quests/kinds/DestroyQuest.h"
#include "game/quests/kinds/ExpeditionsQuest.h"
#include "game/quests/kinds/UpgradeWeaponQuest.h"
#include "tests/game/combat/weapons/WeaponsFixture.h"
#include "tests/support/RecordingTutorialScreenPresenter.h"

namespace Tarnvale::Gameplay::Quests::Testing {
namespace {

/// Quest kinds over the weapons' level of attack targets, with the task screen recorded.
class QuestGoButtons : public Combat::Testing::WeaponsFixture {
protected:
    QuestGoButtons() { from = root->CreateChild("From")->GetTransform(); }

    Target At(const std::string& name, glm::vec3 at, int weaponLevel) {
        auto made = MakeTarget(name, 100, weaponLevel, "[]", 1, false);
        made.flow->GetTransform()->SetPosition(at);
        return made;
    }

    std::shared_ptr<Tarnvale::Testing::RecordingTutorialScreenPresenter> screen =
        std::make_shared<Tarnvale::Testing::RecordingTutorialScreenPresenter>();
    Engine::Transform* from = nullptr;
};

TEST_F(QuestGoButtons, OfEqualDistancesTheFirstInTheRegistryIsTheNearest) {
    // First and Second both lie 2 away, on opposite sides, so only their order of creation can
    // decide between them.
    auto first = At("First", {2, 0, 0}, 0);
    At("Second", {-2, 0, 0}, 0);
    At("Far", {5, 0, 0}, 0);
    auto* quest = root->CreateChild("Quest")->AddComponent<DestroyQuest>();
    quest->Construct(world, nullptr, screen);
    EXPECT_EQ(quest->GetNearestObject(*from, 1), first.flow);
}

TEST_F(QuestGoButtons, AWeaponAtLevelOneLeadsOnlyToTargetsOfLevelOneOrLess) {
    // Strong is nearer, 1 against 4, but its level 2 is above the weapon's 1. At weapon level 0
    // even Weak is too strong, which leaves null.
    At("Strong", {1, 0, 0}, 2);
    auto weak = At("Weak", {4, 0, 0}, 1);
    auto* quest = root->CreateChild("Quest")->AddComponent<DestroyQuest>();
    quest->Construct(world, nullptr, screen);
    EXPECT_EQ(quest->GetNearestObject(*from, 1), weak.flow);
    EXPECT_EQ(quest->GetNearestObject(*from, 0), nullptr);
}

TEST_F(QuestGoButtons, TheEnemyKindLeadsOnlyToEnemies) {
    At("Tree", {1, 0, 0}, 0);
    auto* quest = root->CreateChild("Quest")->AddComponent<DestroyEnemyQuest>();
    quest->Construct(world, nullptr, screen);
    // Weapon level 5 is well above the tree's 0, so the null comes from the kind and not from the
    // level.
    EXPECT_EQ(quest->GetNearestObject(*from, 5), nullptr);
}

TEST_F(QuestGoButtons, GoButtonsWithNothingToFindDoNothing) {
    At("Tree", {1, 0, 0}, 0);
    auto* destroy = root->CreateChild("Destroy")->AddComponent<DestroyQuest>();
    destroy->Construct(world, nullptr, screen);
    destroy->SetWeaponTypeId(blade);
    auto* upgrade = root->CreateChild("Upgrade")->AddComponent<UpgradeWeaponQuest>();
    upgrade->Construct(world, nullptr, screen);
    upgrade->SetWeaponTypeId(blade);
    auto* expeditions = root->CreateChild("Expeditions")->AddComponent<ExpeditionsQuest>();
    expeditions->Construct(nullptr, nullptr, world, screen);
    destroy->OnClickGo();
    upgrade->OnClickGo();
    expeditions->OnClickGo();
    EXPECT_FALSE(expeditions->CanPerform());
    // One screen serves all three quests, so the empty list covers every click above.
    EXPECT_TRUE(screen->calls.empty());
}

} // namespace
} // namespace Tarnvale::Gameplay::Quests::Testing

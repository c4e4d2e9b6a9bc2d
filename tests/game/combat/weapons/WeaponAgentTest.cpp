/*
 * Checks how a weapon carrier on the player picks, shows and puts away its weapons, turns the
 * player to a target, and loads what was saved. AddWeapon fills a list of pool bindings and a
 * catalogue, Place adds targets, and MakePlayer hands both lists over and then initialises the
 * player with the saved names. Weapons therefore have to be added before MakePlayer, while targets
 * may come before or after it. After a few steps of the loop, a test reads the equipped weapon by
 * name. The last test asks the inventory service about the same player.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/interaction/animation/CreatureAnimations.h"
#include "game/player/input/PlayerInputService.h"
#include "game/interaction/cameras/CameraProvider.h"
#include "game/world/ISpeedBooster.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/weapons/MeleeWeaponAttack.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/combat/weapons/WeaponsFactory.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/combat/inventory/PlayerInventoryService.h"
#include "game/persistence/catalogue/CombatPersistentComponents.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectsData.h"
#include "game/player/PlayerMotion.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "tests/game/combat/weapons/WeaponsFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Combat::Testing {

// Fills the binding for a speed booster that MakePlayer makes beside the motion, with a constant
// factor of 1.
class NoBoost final : public World::ISpeedBooster {
public:
    float GetSpeedBoost() const override { return 1.0f; }
};
namespace {

// Adds the player interface to a plain flow, so code that looks for the player by that interface
// can find it.
class MarkedPlayerFlow : public World::WorldObjectFlow, public World::IPlayerFlow {};

/// A player at the origin with a weapon carrier searching 6 around it, over a catalogue the test
/// fills: each weapon a config, an upgrade object, a pooled template with a melee attack.
class WeaponAgentTest : public WeaponsFixture {
protected:
    WeaponAgentTest() {
        // Every target in the choice table stands within this 6, so there only a weapon's own
        // reach can rule one out.
        configs->records["PlayerWeapons"] = {{"SearchRadius", 6}};
        // The weapons below this object serve only as patterns for the pool, and an inactive
        // parent keeps them from acting in the scene themselves.
        templates->SetActive(false);
        pools = root->CreateChild("Pools")->AddComponent<World::GameplayPoolsService>();
        weaponsPool = pools->GetGameObject()->CreateChild("Weapons")->AddComponent<WeaponsPool>();
        // The pointer shares ownership with an empty one, so it never deletes the service. The
        // component belongs to its game object, and a second owner would free it twice.
        container->Bind<World::GameplayPoolsService>().FromInstance(
            std::shared_ptr<World::GameplayPoolsService>(std::shared_ptr<void>(), pools));
        container->Bind<WeaponsFactory>().To<WeaponsFactory>();
    }

    /// A weapon whose reach (the next record's SearchRadius) is `reach`.
    std::shared_ptr<World::WorldObjectId> AddWeapon(const std::string& name, int priority,
                                                    std::shared_ptr<World::WorldObjectId> type, float reach) {
        // Two records are needed because the reach is taken from the one after the current level.
        // The first has a SearchRadius of 1, so reading the wrong record would leave a target at
        // 2.5 out of reach for a weapon made with 3.
        configs->records[name] = nlohmann::json::parse(R"({"RotationSpeed": 10, "Upgrade": {"Levels": [
            {"Damage": 10, "AttackRadius": 2, "AttackAngle": 120, "SearchRadius": 1},
            {"Damage": 16, "AttackRadius": 2, "AttackAngle": 120, "SearchRadius": )" + std::to_string(reach) + "}]}}");
        auto* upgrade = MakeFlow<UpgradeFlow>(name + "Upgrade", name);
        upgrade->SetConfigIdProvider(ConfigOf(*upgrade));
        world->AddObject(*upgrade);

        auto* object = templates->CreateChild(name);
        auto* idProvider = object->AddComponent<World::WorldObjectIdProvider>();
        // The template carries the id of the upgrade object, as do the pool binding and the
        // catalogue entry below. This one id leads from a saved name to a pooled copy and on to
        // its upgrade.
        idProvider->SetId(upgrade->Id());
        object->AddComponent<World::ConfigIdProvider>()->SetId(name);
        auto* flow = object->AddComponent<WeaponFlow>();
        flow->SetIdProvider(idProvider);
        flow->SetConfigIdProvider(object->GetComponent<World::ConfigIdProvider>());
        flow->SetView(object->CreateChild("View")->AddComponent<WeaponView>());
        auto* typeProvider = object->CreateChild("Type")->AddComponent<World::WorldObjectIdProvider>();
        typeProvider->SetId(type);
        object->AddComponent<MeleeWeaponAttack>()->SetWeaponTypeId(typeProvider);
        // Only collected here; the pool and the container get these lists in MakePlayer, so a
        // weapon added after that call would be unknown to both.
        bindings.push_back({*upgrade->Id(), object});
        catalogue.emplace_back(name, upgrade->Id(), type, priority);
        return upgrade->Id();
    }
    /// The player, owning `owned` (saved names) at init; `marked`: its flow is the level's player
    /// flow, as modules below the player find it.
    WeaponAgent& MakePlayer(const std::vector<std::string>& owned, bool marked = false) {
        // The pool and the catalogue have to be complete before the flow joins the world further
        // down, because the carrier creates its saved weapons at init.
        weaponsPool->SetBindings(bindings);
        container->Bind<WeaponsData>().FromInstance(std::make_shared<WeaponsData>(catalogue));
        World::WorldObjectFlow* flow = marked ? MakeFlow<MarkedPlayerFlow>("Player", "PlayerWeapons")
                                              : MakeFlow("Player", "PlayerWeapons");
        auto* object = flow->GetGameObject();
        // The motion reads the joystick; nobody touches it here.
        input = std::make_shared<Player::PlayerInputService>(root->CreateChild("JoystickArea")->AddComponent<Engine::RectTransform>(), nullptr,
                                                             events, nullptr);
        container->Bind<Player::PlayerInputService>().FromInstance(input);
        container->Bind<Interaction::CameraProvider>().FromInstance(std::make_shared<Interaction::CameraProvider>());
        container->Bind<World::ISpeedBooster>().FromInstance(std::static_pointer_cast<World::ISpeedBooster>(std::make_shared<NoBoost>()));
        object->AddComponent<CreatureAnimations>();
        object->AddComponent<Player::PlayerMotion>();
        auto* carrier = object->AddComponent<WeaponAgent>();
        carrier->SetSearchConfigId(ConfigOf(*flow));
        carrier->Slots().push_back(object->CreateChild("Hand")->GetTransform());
        // Stored under the player's own id and before AddObject, since the carrier reads the saved
        // names during init.
        Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::WeaponsPersistentComponent>(*level, *flow->Id())
            ->Weapons = owned;
        world->AddObject(*flow);
        Run(*flow);
        player = flow;
        return *carrier;
    }
    Target Place(const std::string& name, glm::vec3 at, const std::shared_ptr<World::WorldObjectId>& type,
                 glm::vec3 size = glm::vec3(0.5f)) {
        auto made = MakeTarget(name, 100, 0, "[]", 5, false);
        made.flow->GetGameObject()->GetComponent<World::WorldObjectIdListProvider>()->Objects() = {type};
        made.flow->GetTransform()->SetPosition(at);
        made.flow->GetGameObject()->AddComponent<Engine::BoxCollider>()->SetSize(size);
        // MakeTarget has already put the target in the world with its usual type. Taking it out
        // and adding it again runs the init once more, now with the given type, position and
        // collider.
        world->RemoveObject(*made.flow);
        world->AddObject(*made.flow);
        Run(*made.flow);
        physics->SyncTransforms();
        return made;
    }
    // Relies on a pooled copy bearing the name of its template, which is the name given to
    // AddWeapon.
    static std::string Equipped(const WeaponAgent& carrier) {
        return carrier.Weapon() ? carrier.Weapon()->GetGameObject()->Name() : "none";
    }

    // Created by its initialiser, so it is there when the constructor's body switches it off.
    Engine::GameObject* templates = root->CreateChild("Templates");
    World::GameplayPoolsService* pools = nullptr;
    WeaponsPool* weaponsPool = nullptr;
    std::vector<Pools::KeyedTemplateBinding<World::WorldObjectId>> bindings;
    std::vector<WeaponData> catalogue;
    World::WorldObjectFlow* player = nullptr;
    Engine::EventSystem events;
    std::shared_ptr<Player::PlayerInputService> input;
    // A second type next to the fixture's blade, for weapons and targets that must not match it.
    std::shared_ptr<World::WorldObjectId> stone = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
};

struct ChoiceCase {
    std::string name;
    /// Types of the two targets: 0 both weapons', 1 the Axe's (priority 5), 2 the Pick's (priority 2).
    int nearType;
    // Measured along +z, in front of the player. The far target stands behind him along -z, and a
    // farDistance of 0 means there is none.
    float nearDistance;
    int farType;
    float farDistance;
    std::string equipped;
};

class Choice : public WeaponAgentTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choice, TheHighestPriorityWeaponWithItsNearestAcceptingTargetInReachIsEquipped) {
    const auto& c = GetParam();
    AddWeapon("Axe", 5, blade, 3);
    AddWeapon("Pick", 2, stone, 3);
    // Kinds 0 and 1 both give blade here. For a near target of kind 0 the list is widened to both
    // types just below.
    auto types = [&](int kind) { return kind == 2 ? stone : blade; };
    auto near = Place("Near", {0, 0, c.nearDistance}, types(c.nearType));
    if (c.nearType == 0)
        near.flow->GetGameObject()->GetComponent<World::WorldObjectIdListProvider>()->Objects() = {blade, stone};
    if (c.farDistance > 0)
        Place("Far", {0, 0, -c.farDistance}, types(c.farType));
    auto& carrier = MakePlayer({"Axe", "Pick"});

    loop.Step(3);

    EXPECT_EQ(Equipped(carrier), c.equipped);
}

// Both weapons reach 3, and a box of 0.5 brings a target 0.25 nearer than its centre. In the
// second case the Axe's only target is at 5, so the Pick wins despite its lower priority. In the
// third that target is at 2.5 and the Axe wins, though the Pick's target at 1 is nearer. In the
// last both targets are the Axe's, at 4 and 5.5, and even the nearer is out of reach.
INSTANTIATE_TEST_SUITE_P(
    Table, Choice,
    ::testing::Values(ChoiceCase{"BothMatchTheNearest", 0, 1, 0, 0, "Axe"},
                      ChoiceCase{"TheNearestAcceptsOnlyTheLower", 2, 1, 1, 5, "Pick"},
                      ChoiceCase{"AHigherCandidateWithinItsReachWins", 2, 1, 1, 2.5f, "Axe"},
                      ChoiceCase{"OnlyTheNearestAcceptingTargetIsMeasured", 1, 4, 1, 5.5f, "none"}),
    [](const auto& info) { return info.param.name; });

// The tree stands at +x and the player starts facing +z, so Forward().x goes from 0 to 1 over the
// quarter turn.
TEST_F(WeaponAgentTest, AHitThatTurnsToItsTargetTurnsThePlayerThereInFightModeUntilItIsCleared) {
    // Nothing owned, so no weapon's own cycle plays or clears hits here.
    auto tree = Place("Tree", {3, 0, 0}, blade);
    auto& carrier = MakePlayer({});
    loop.Step(3);
    auto* motion = player->Get<Player::PlayerMotion>();
    Engine::Transform* body = player->GetTransform();
    ASSERT_NEAR(body->Forward().z, 1.0f, 1e-4f);

    // The last argument is what asks for a turn. Without it even a high speed of 10 must change
    // neither the heading nor the fight mode.
    carrier.PlayWeaponHit({tree.target}, 10, false);
    loop.Step(1);
    EXPECT_FALSE(motion->IsFight());
    EXPECT_NEAR(body->Forward().z, 1.0f, 1e-4f) << "a hit that does not turn leaves the player as he stands";

    // A frame here is 0.1 s: at 2 a second it turns a fifth of the way in one.
    carrier.PlayWeaponHit({tree.target}, 2, true);
    // Checked before any step, so the call itself has to switch the mode on.
    EXPECT_TRUE(motion->IsFight());
    loop.Step(1);
    // A fifth of 90 degrees is 18, whose sine is about 0.31, well between the two bounds.
    EXPECT_GT(body->Forward().x, 0.01f) << "on its way round";
    EXPECT_LT(body->Forward().x, 0.9f) << "not at once";
    // Forty more frames are 4 s. Even if each closes only a fifth of the angle left, about a
    // ten-thousandth of it remains.
    for (int i = 0; i < 40; ++i)
        loop.Step(1);
    EXPECT_NEAR(body->Forward().x, 1.0f, 1e-3f);
    EXPECT_NEAR(body->Forward().y, 0.0f, 1e-4f) << "turned on the ground only";

    carrier.ClearWeaponHit();
    EXPECT_FALSE(motion->IsFight());
    // The identity rotation, written with w first, faces +z again. Any turning left over from the
    // hit would show in the next frame.
    body->SetRotation(glm::quat(1, 0, 0, 0));
    loop.Step(1);
    EXPECT_NEAR(body->Forward().z, 1.0f, 1e-4f) << "a cleared hit turns no more";
}

TEST_F(WeaponAgentTest, ATargetWhoseBoundsComeWithinReachIsChosenThoughItsCentreIsOut) {
    AddWeapon("Axe", 1, blade, 2);
    // A box of 3 reaches 1.5 to each side of its centre, so its near face is at 1.5, within the
    // reach of 2, while the centre at 3 is not.
    Place("Big", {0, 0, 3}, blade, glm::vec3(3));
    auto& carrier = MakePlayer({"Axe"});
    loop.Step(3);
    EXPECT_EQ(Equipped(carrier), "Axe");
}

TEST_F(WeaponAgentTest, DeadTargetsAreNoCandidatesAndTheWeaponGoesInTheFrameTheLastDies) {
    AddWeapon("Axe", 1, blade, 3);
    auto tree = Place("Tree", {0, 0, 1}, blade);
    auto& carrier = MakePlayer({"Axe"});
    loop.Step(3);
    ASSERT_EQ(Equipped(carrier), "Axe");

    // Far more than the 100 health the target has. Only one frame follows, so a weapon that stayed
    // out for a frame longer would fail the test.
    tree.health->ApplyDamage(nullptr, 1000);
    loop.Step(1);

    EXPECT_EQ(Equipped(carrier), "none");
}

TEST_F(WeaponAgentTest, WhileThePlayersInputIsBlockedNoTargetIsACandidateAndTheWeaponGoes) {
    AddWeapon("Axe", 1, blade, 3);
    auto& carrier = MakePlayer({"Axe"});
    // Placed after the player, so the target finds the player's input service at its init.
    Place("Tree", {0, 0, 1}, blade);
    loop.Step(3);
    ASSERT_EQ(Equipped(carrier), "Axe");

    // The input stays blocked for as long as this handle is not disposed, so it has to be kept in
    // a variable. The weapon must go within one frame and gets two to come back.
    auto block = input->BlockInput();
    loop.Step(1);
    EXPECT_EQ(Equipped(carrier), "none") << "a popup or a cutscene holds the input";

    block->Dispose();
    loop.Step(2);
    EXPECT_EQ(Equipped(carrier), "Axe");
}

TEST_F(WeaponAgentTest, ASavedNameMissingFromTheCatalogueIsSkippedWithAWarningAndKept) {
    AddWeapon("Axe", 1, blade, 3);
    Place("Tree", {0, 0, 1}, blade);
    // Set up before MakePlayer, because the warning is written while the player is being
    // initialised.
    Tarnvale::Testing::LogCapture log;
    auto& carrier = MakePlayer({"Sword", "Axe"});

    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "saved weapon 'Sword'"));
    ASSERT_EQ(carrier.Weapons().size(), 1u);
    loop.Step(3);
    EXPECT_EQ(Equipped(carrier), "Axe");
    // Asking again with the same id returns the component that is already stored. Sword still
    // being in it shows that loading did not write back the shorter list of weapons it could
    // create.
    auto saved = Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::WeaponsPersistentComponent>(
        *level, *player->Id());
    EXPECT_EQ(saved->Weapons, (std::vector<std::string>{"Sword", "Axe"}));
}

TEST_F(WeaponAgentTest, TryAddWeaponOwnsACatalogueWeaponOnceAndRefusesAnUnknownName) {
    AddWeapon("Axe", 1, blade, 3);
    auto& carrier = MakePlayer({});
    EXPECT_FALSE(carrier.TryAddWeapon(std::string("Sword")));
    EXPECT_TRUE(carrier.TryAddWeapon(std::string("Axe")));
    // Adding a weapon already owned also answers true, so the result tells whether the player has
    // it, not whether it is new. The count below shows that no second copy was made.
    EXPECT_TRUE(carrier.TryAddWeapon(std::string("Axe")));
    EXPECT_EQ(carrier.Weapons().size(), 1u);
    EXPECT_NE(carrier.GetWeaponByTypeFirstOrDefault(*blade), nullptr);
    EXPECT_EQ(carrier.GetWeaponByTypeFirstOrDefault(*stone), nullptr);
}

TEST_F(WeaponAgentTest, TheCarrierAndItsWeaponAmongThirtyTargetsAllocateNothingPerFrame) {
    AddWeapon("Axe", 1, blade, 3);
    // Six columns from -0.9 to 0.6 and five rows from 0.8 to 2.0. The farthest centre is about
    // 2.19 away, so all thirty are within the Axe's reach of 3 and take part in the choice.
    for (int i = 0; i < 30; ++i)
        Place("Tree" + std::to_string(i), {0.3f * float(i % 6) - 0.9f, 0, 0.8f + 0.3f * float(i / 6)}, blade);
    auto& carrier = MakePlayer({"Axe"});
    // Lets the weapon come out and buffers grow to their size first, so that only steady frames
    // are measured.
    loop.Step(10);
    ASSERT_EQ(Equipped(carrier), "Axe");

    // If allocations were not being counted at all, the count would be 0 whatever the code does,
    // and the test would prove nothing.
    ASSERT_TRUE(Tarnvale::Testing::AllocationCounter::IsCounting());
    Tarnvale::Testing::AllocationCounter counter;
    loop.Step(20);
    EXPECT_EQ(counter.Count(), 0u);
}

TEST_F(WeaponAgentTest, TheInventoryFindsTheSpawnedPlayersFirstWeaponOfATypeWithItsUpgradeObject) {
    const auto gun = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    AddWeapon("Axe", 1, blade, 2);
    const auto saw = AddWeapon("Saw", 2, blade, 2);
    AddWeapon("Pistol", 3, gun, 2);
    // Created before the player on purpose: the same service first answers that there is nothing
    // and later finds him, so it has to look him up at the time of the call.
    PlayerInventoryService inventory(world, configs, std::make_shared<World::WorldObjectsData>());
    EXPECT_FALSE(inventory.GetWeaponUpgradeInfo(*blade).has_value()) << "no player spawned yet";
    // Saved in the opposite order to the catalogue, where the Axe comes first, so an answer taken
    // in catalogue order would be the Axe. The Pistol is in the catalogue but not owned. The flow
    // is marked so that the inventory can find it.
    WeaponAgent& carrier = MakePlayer({"Saw", "Axe"}, true);

    auto info = inventory.GetWeaponUpgradeInfo(*blade);
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->WeaponId->Equals(*saw)) << "the first owned, in acquisition order";
    EXPECT_EQ(info->WeaponAgent, &carrier);
    ASSERT_NE(info->Upgrade, nullptr);
    EXPECT_TRUE(info->Upgrade->Id()->Equals(*saw));
    EXPECT_FALSE(inventory.GetWeaponUpgradeInfo(*gun).has_value()) << "a type the player owns no weapon of";

    // The upgrade pointer in info is of no use after this, so the answer is fetched anew. The
    // weapon's id still comes back, as the weapon carries it itself.
    world->RemoveObject(*info->Upgrade);
    info = inventory.GetWeaponUpgradeInfo(*blade);
    ASSERT_TRUE(info.has_value()) << "a level without the weapon's upgrade object still answers";
    EXPECT_EQ(info->Upgrade, nullptr);
    EXPECT_TRUE(info->WeaponId->Equals(*saw));
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing

/*
 * Checks what a player's body shows: equipment models by level, a gear model and sparks during
 * boosts, and a body look taken from owned consumables. The fixture binds scripted equipment and
 * booster services into the level's container and fills a model pool; Spawn then builds the body
 * parts, configures the view and lets the player's init dress it. After that a test pushes a
 * change through a subject or a consumable amount and inspects the slots, the pooled models and
 * the body renderer. State that the init should read, such as saved levels or owned amounts, has
 * to be set before Spawn.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/rx/Subject.h"
#include "game/player/views/PlayerSkinView.h"
#include "game/world/IEquipmentLevels.h"
#include "game/world/IPlayerBoosters.h"
#include "game/world/pools/EquipmentsPool.h"
#include "tests/game/player/PickupTestSupport.h"

namespace Tarnvale::Gameplay::Player::Testing {
namespace {

/// Equipment levels the test sets; a level change is emitted by the test, as the service does
/// after writing the level.
class ScriptedEquipments final : public World::IEquipmentLevels {
public:
    std::map<std::string, int> levels; // by GUID text; an id missing here has no saved level
    Engine::Subject<std::shared_ptr<const World::WorldObjectId>> changes;

    // Keeps "nothing saved" apart from a saved level of -1, which LevelOf alone cannot do because
    // it returns -1 for both. A null id has no level.
    bool HasLevel(const World::WorldObjectId* id) const override { return id && levels.contains(id->ToString()); }
    int LevelOf(const World::WorldObjectId& id) const override {
        auto it = levels.find(id.ToString());
        return it == levels.end() ? -1 : it->second;
    }
    Engine::Observable<std::shared_ptr<const World::WorldObjectId>> OnLevelChangeAsObservable() const override {
        return changes.AsObservable();
    }
    // The level is written before the id goes out, because the event carries no level: a
    // subscriber that asks LevelOf from its handler must find the new one.
    void Change(const std::shared_ptr<World::WorldObjectId>& id, int level) {
        levels[id->ToString()] = level;
        changes.OnNext(id);
    }
};

// Boost edges pushed by hand: true on a subject is the start of that boost, false its end.
class ScriptedBoosters final : public World::IPlayerBoosters {
public:
    Engine::Subject<bool> speed;
    Engine::Subject<bool> damage;
    Engine::Observable<bool> OnSpeedUpBoostedAsObservable() const override { return speed.AsObservable(); }
    Engine::Observable<bool> OnDamageBoostedAsObservable() const override { return damage.AsObservable(); }
};

// Three different colours, so that the colour on the body tells which look it wears.
constexpr Engine::Color kBlue{0.2f, 0.4f, 0.8f};
constexpr Engine::Color kOlive{0.4f, 0.5f, 0.2f};
constexpr Engine::Color kRed{0.8f, 0.2f, 0.2f};

// A fresh GUID per call, so the ids of one test cannot collide.
std::shared_ptr<World::WorldObjectId> NewId() { return World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()); }

/// A player whose body (a blue capsule with a cap on its head) wears the Helmet at Head (hiding
/// the cap), the Gloves at HandR mirrored to HandL, the speed gear at Back, red sparks for the
/// damage boost, and two looks: an olive box with a hood for Tape, a red sphere for Form.
class PlayerSkinViewTest : public ::testing::Test {
protected:
    PickupLevel level;
    std::shared_ptr<ScriptedEquipments> equipments = std::make_shared<ScriptedEquipments>();
    std::shared_ptr<ScriptedBoosters> boosters = std::make_shared<ScriptedBoosters>();
    std::shared_ptr<World::WorldObjectId> helmet = NewId();
    std::shared_ptr<World::WorldObjectId> gloves = NewId();
    std::shared_ptr<World::WorldObjectId> gear = NewId();
    // Has neither a model in the pool nor an entry in the view, for the test of a change that
    // concerns no worn item.
    std::shared_ptr<World::WorldObjectId> unlisted = NewId();
    World::EquipmentsPool* pool = nullptr;

    // Null until Spawn has run, like the pointers below it. The scene owns what they point to.
    PlayerFlow* player = nullptr;
    PlayerSkinView* view = nullptr;
    Engine::Transform* head = nullptr;
    Engine::Transform* handR = nullptr;
    Engine::Transform* handL = nullptr;
    Engine::Transform* back = nullptr;
    Engine::GameObject* cap = nullptr;
    Engine::GameObject* hood = nullptr;
    Engine::MeshRenderer* body = nullptr;
    Engine::ParticleSystem* sparks = nullptr;

    // The services and the pool's models must be ready before a player exists, since its init
    // resolves and uses them. The members used here are already built, as their initialisers run
    // before this body.
    PlayerSkinViewTest() {
        level.container.Bind<World::IEquipmentLevels>().FromInstance(std::static_pointer_cast<World::IEquipmentLevels>(equipments));
        level.container.Bind<World::IPlayerBoosters>().FromInstance(std::static_pointer_cast<World::IPlayerBoosters>(boosters));
        pool = level.pools->GetGameObject()->CreateChild("Equipments")->AddComponent<World::EquipmentsPool>();
        pool->SetBindings({{*helmet, Model("HelmetModel")}, {*gloves, Model("GloveModel")}, {*gear, Model("GearModel")}});
    }

    // Makes a template with a renderer and nothing else; its name is what the helmet count at the
    // head looks for.
    Engine::GameObject* Model(const std::string& name) {
        Engine::GameObject* model = level.templates->CreateChild(name);
        model->AddComponent<Engine::MeshRenderer>();
        return model;
    }

    /// Spawns the player (its init dresses it).
    void Spawn() {
        // The callback gets the player object while it is still being built. Everything the view
        // needs is made and set there, so that the init that follows finds it complete.
        player = level.AddRunningPlayer({0, 0, 0}, [this](Engine::GameObject* object) {
            Engine::GameObject* bodyObject = object->GetTransform()->Find("Body")->GetGameObject();
            auto* capsule = bodyObject->CreateChild("Capsule");
            body = capsule->AddComponent<Engine::MeshRenderer>();
            body->SetShape(Engine::PrimitiveType::Capsule);
            body->SetColor(kBlue);
            head = bodyObject->CreateChild("Head")->GetTransform();
            // Something already hangs at the head: an attached model goes before it.
            head->GetGameObject()->CreateChild("Antenna");
            cap = head->GetGameObject()->CreateChild("Cap");
            handR = bodyObject->CreateChild("HandR")->GetTransform();
            handL = bodyObject->CreateChild("HandL")->GetTransform();
            back = bodyObject->CreateChild("Back")->GetTransform();
            hood = bodyObject->CreateChild("Hood");
            // Starts hidden, so that seeing it later proves that the Tape look switched it on.
            hood->SetActive(false);
            Engine::GameObject* looks = bodyObject->CreateChild("Looks");
            // The look renderers sit under an inactive parent: they are not drawn themselves and
            // only supply the shape and colour that the body takes over.
            looks->SetActive(false);
            auto* olive = looks->CreateChild("Olive")->AddComponent<Engine::MeshRenderer>();
            olive->SetShape(Engine::PrimitiveType::Box);
            olive->SetColor(kOlive);
            auto* red = looks->CreateChild("Red")->AddComponent<Engine::MeshRenderer>();
            red->SetShape(Engine::PrimitiveType::Sphere);
            red->SetColor(kRed);
            sparks = bodyObject->CreateChild("Sparks")->AddComponent<Engine::ParticleSystem>();
            // Stopped and cleared up front, so that any emission seen later comes from the damage
            // boost.
            sparks->Stop(Engine::ParticleStopBehavior::StopEmittingAndClear);

            view = bodyObject->AddComponent<PlayerSkinView>();
            view->SetMesh(body);
            // The order matters: when several looks are owned at the spawn, the later entry wins,
            // so Form beats Tape.
            std::vector<ModelSkinInfo> skins(2);
            skins[0].Set(PickupLevel::ConsumableId(3), olive, {hood});
            skins[1].Set(PickupLevel::ConsumableId(4), red);
            view->SetModelSkinInfo(std::move(skins));
            std::vector<EquipmentSkinInfo> infos(2);
            // The helmet has no mirror slot, and the cap in the list is hidden while it is worn.
            // The gloves name a second slot and hide nothing.
            infos[0].Set(helmet, head, nullptr, {cap});
            infos[1].Set(gloves, handR, handL);
            view->SetSkinInfos(std::move(infos));
            // The gear is set apart from the level-driven entries: it follows the speed boost and
            // not an equipment level.
            EquipmentSkinInfo speed;
            speed.Set(gear, back);
            view->SetSpeedUpEquipment(speed);
            view->SetVfxDamageBoost(sparks);
        });
    }
    /// The player's death or despawn, then the spawner's next spawn of the same object.
    void Respawn() {
        level.registry->RemoveObject(*player);
        level.registry->AddObject(*player);
    }

    // Names of the direct children in sibling order, so a comparison also catches a changed order.
    static std::vector<std::string> Children(Engine::Transform* slot) {
        std::vector<std::string> names;
        for (int i = 0; i < slot->ChildCount(); ++i)
            names.push_back(slot->GetChild(i)->GetGameObject()->Name());
        return names;
    }
    // These indices follow the order in which Spawn fills the entries.
    const EquipmentSkinInfo& Helmet() const { return view->SkinInfos()[0]; }
    const EquipmentSkinInfo& Gloves() const { return view->SkinInfos()[1]; }
};

struct LevelRow {
    const char* name;
    bool saved;      // the helmet has a saved level before the spawn
    int before;      // its level at the spawn
    int after;       // the level a change then sets (no change when equal to before)
    int models;      // models at the head afterwards
    bool capShown;
};

// The base is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PlayerSkinLevels : public PlayerSkinViewTest, public ::testing::WithParamInterface<LevelRow> {};

TEST_P(PlayerSkinLevels, TheHelmetIsWornFromLevelZeroAndTheCapHidesUnderIt) {
    const LevelRow& row = GetParam();
    // Without this write the map has no entry at all, which is the no_saved_level case and differs
    // from a saved -1.
    if (row.saved)
        equipments->levels[helmet->ToString()] = row.before;
    Spawn();
    // Equal values emit nothing, so those rows check the dressing at the spawn alone.
    if (row.after != row.before)
        equipments->Change(helmet, row.after);
    EXPECT_EQ(Helmet().EquipmentsObjects.size(), static_cast<size_t>(row.models));
    EXPECT_EQ(cap->ActiveSelf(), row.capShown);
    int helmets = 0;
    // Counts what really hangs at the head, next to the entry's own list, so a model dropped from
    // the list but left in the scene would show. The prefix match accepts a name with something
    // appended.
    for (const auto& name : Children(head))
        helmets += name.starts_with("HelmetModel") ? 1 : 0;
    EXPECT_EQ(helmets, row.models);
}

// Level 0 already counts as owned and -1 does not. In raised_while_worn the helmet is put on at
// the spawn with level 0, and the change to 1 must leave one model there, not two.
INSTANTIATE_TEST_SUITE_P(
    Levels, PlayerSkinLevels,
    ::testing::Values(LevelRow{"bought_first_level", true, -1, 0, 1, false},
                      LevelRow{"reset_to_not_owned", true, 0, -1, 0, true},
                      LevelRow{"raised_while_worn", true, 0, 1, 1, false},
                      LevelRow{"owned_at_spawn", true, 2, 2, 1, false},
                      LevelRow{"not_owned_at_spawn", true, -1, -1, 0, true},
                      LevelRow{"no_saved_level", false, -1, -1, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerSkinViewTest, AnAttachedModelSitsAtItsSlotUntransformedAndFirstAndGoesBackToThePool) {
    Spawn();
    equipments->Change(helmet, 0);
    ASSERT_EQ(Helmet().EquipmentsObjects.size(), 1u);
    Engine::GameObject* model = Helmet().EquipmentsObjects[0];
    EXPECT_TRUE(model->ActiveSelf());
    EXPECT_EQ(model->GetTransform()->Parent(), head);
    // In front of Antenna and Cap, which were at the head before it.
    EXPECT_EQ(model->GetTransform()->SiblingIndex(), 0);
    EXPECT_EQ(model->GetTransform()->LocalPosition(), glm::vec3(0.0f));
    // The glm constructor takes w first, so this is the identity rotation.
    EXPECT_EQ(model->GetTransform()->LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(model->GetTransform()->LocalScale(), glm::vec3(1.0f));

    equipments->Change(helmet, -1);
    EXPECT_FALSE(model->ActiveSelf()) << "pushed back into the pool";
    EXPECT_NE(model->GetTransform()->Parent(), head);
    // The slot is back to its first children in their first order.
    EXPECT_EQ(Children(head), (std::vector<std::string>{"Antenna", "Cap"}));
    equipments->Change(helmet, 0);
    // The same pointer shows that the model was reused and not created anew.
    EXPECT_EQ(Helmet().EquipmentsObjects[0], model) << "the pool hands the same model out again";
}

TEST_F(PlayerSkinViewTest, AMirrorSlotShowsASecondModelMirroredOnX) {
    Spawn();
    equipments->Change(gloves, 0);
    ASSERT_EQ(Gloves().EquipmentsObjects.size(), 2u);
    Engine::Transform* right = Gloves().EquipmentsObjects[0]->GetTransform();
    Engine::Transform* left = Gloves().EquipmentsObjects[1]->GetTransform();
    EXPECT_EQ(right->Parent(), handR);
    EXPECT_EQ(right->LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(left->Parent(), handL);
    // Only x is negated, which turns the right-hand model into a left-hand one.
    EXPECT_EQ(left->LocalScale(), glm::vec3(-1.0f, 1.0f, 1.0f));
    // Raising a worn item must not add another pair; the count stays at two.
    equipments->Change(gloves, 1);
    EXPECT_EQ(Gloves().EquipmentsObjects.size(), 2u);
    equipments->Change(gloves, -1);
    EXPECT_TRUE(Gloves().EquipmentsObjects.empty());
    EXPECT_EQ(handL->ChildCount(), 0);
    EXPECT_EQ(handR->ChildCount(), 0);
}

TEST_F(PlayerSkinViewTest, ALevelChangeOfAnItemWithoutAnEntryChangesNothing) {
    Spawn();
    equipments->Change(unlisted, 0);
    EXPECT_TRUE(Helmet().EquipmentsObjects.empty());
    EXPECT_TRUE(Gloves().EquipmentsObjects.empty());
    EXPECT_TRUE(cap->ActiveSelf());
}

TEST_F(PlayerSkinViewTest, AClearReturnsTheWornModelsAndTheNextSpawnDressesFromTheSavedLevels) {
    // Written straight into the map without an event, so only the read at the spawn can put the
    // helmet on.
    equipments->levels[helmet->ToString()] = 0;
    Spawn();
    Engine::GameObject* model = Helmet().EquipmentsObjects.at(0);
    level.registry->RemoveObject(*player);
    EXPECT_TRUE(Helmet().EquipmentsObjects.empty());
    EXPECT_FALSE(model->ActiveSelf());
    // The saved level is still 0, so a view that still listened would put the helmet back on here.
    equipments->changes.OnNext(helmet);
    EXPECT_TRUE(Helmet().EquipmentsObjects.empty()) << "a cleared player follows no changes";
    // Nothing is emitted after this; the helmet returns because the init reads the saved level
    // again.
    level.registry->AddObject(*player);
    EXPECT_EQ(Helmet().EquipmentsObjects.size(), 1u);
}

TEST_F(PlayerSkinViewTest, TheSpeedGearShowsFromTheOnEdgeToTheOffEdgeEvenAcrossADeath) {
    Spawn();
    EXPECT_EQ(back->ChildCount(), 0);
    boosters->speed.OnNext(true);
    ASSERT_EQ(view->SpeedUpEquipment().EquipmentsObjects.size(), 1u);
    // Kept across the respawn, to show that this very model stays on and is not swapped for
    // another.
    Engine::GameObject* worn = view->SpeedUpEquipment().EquipmentsObjects[0];
    EXPECT_EQ(worn->GetTransform()->Parent(), back);
    boosters->speed.OnNext(true);
    EXPECT_EQ(back->ChildCount(), 1) << "a second on edge attaches nothing more";

    // The player dies during the boost: the gear is not returned at clear and stays on the
    // respawned player until the off edge.
    Respawn();
    EXPECT_EQ(worn->GetTransform()->Parent(), back);
    EXPECT_TRUE(worn->ActiveSelf());
    // The off edge comes after the respawn, so the new life has to return a model that the
    // previous one attached.
    boosters->speed.OnNext(false);
    EXPECT_TRUE(view->SpeedUpEquipment().EquipmentsObjects.empty());
    EXPECT_FALSE(worn->ActiveSelf());
    EXPECT_EQ(back->ChildCount(), 0);
}

TEST_F(PlayerSkinViewTest, TheDamageBoostPlaysTheSparksUntilItsOffEdge) {
    Spawn();
    EXPECT_FALSE(sparks->IsEmitting());
    boosters->damage.OnNext(true);
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_TRUE(sparks->IsEmitting());
    boosters->damage.OnNext(false);
    // Only emission is checked after the off edge, which leaves particles already in the air free
    // to fade out.
    EXPECT_FALSE(sparks->IsEmitting());
}

// Amounts owned before the spawn and the body expected from them. The hood belongs to the Tape
// look, so it shows only where that look wins.
struct SkinRow {
    const char* name;
    int tape;    // amounts at the spawn
    int form;
    Engine::PrimitiveType shape;
    Engine::Color color;
    bool hood;
};

class PlayerSkinLooks : public PlayerSkinViewTest, public ::testing::WithParamInterface<SkinRow> {};

TEST_P(PlayerSkinLooks, OwnedLooksAtTheSpawnGiveTheLastOwnedInOrder) {
    const SkinRow& row = GetParam();
    const Consumables::TransactionSource source("Test", "Test");
    // A zero amount is skipped, so that consumable is not touched at all.
    if (row.tape)
        level.consumables->ChangeAmount("Tape", row.tape, source);
    if (row.form)
        level.consumables->ChangeAmount("Form", row.form, source);
    Spawn();
    EXPECT_EQ(body->Shape(), row.shape);
    EXPECT_EQ(body->GetColor(), row.color);
    EXPECT_EQ(hood->ActiveSelf(), row.hood);
}

// In both_owned the looks are taken in entry order, Tape and then Form, so the red sphere stays
// and the hood is hidden.
INSTANTIATE_TEST_SUITE_P(Looks, PlayerSkinLooks,
                         ::testing::Values(SkinRow{"none_owned", 0, 0, Engine::PrimitiveType::Capsule, kBlue, false},
                                           SkinRow{"first_owned", 1, 0, Engine::PrimitiveType::Box, kOlive, true},
                                           SkinRow{"second_owned", 0, 1, Engine::PrimitiveType::Sphere, kRed, false},
                                           SkinRow{"both_owned", 1, 1, Engine::PrimitiveType::Sphere, kRed, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerSkinViewTest, ALookGivenLaterSwapsTheBodyAtOnceAndTheLastNotifiedWins) {
    const Consumables::TransactionSource source("Test", "Test");
    Spawn();
    level.consumables->ChangeAmount("Tape", 1, source);
    EXPECT_EQ(body->Shape(), Engine::PrimitiveType::Box);
    EXPECT_TRUE(hood->ActiveSelf());
    level.consumables->ChangeAmount("Form", 1, source);
    EXPECT_EQ(body->Shape(), Engine::PrimitiveType::Sphere);
    EXPECT_FALSE(hood->ActiveSelf()) << "only the winning look's parts show";
    // Tape goes from 1 to 2. It was owned before, yet the new notice is enough to bring its look
    // back over Form, though Form comes later in the entries.
    level.consumables->ChangeAmount("Tape", 1, source);
    EXPECT_EQ(body->Shape(), Engine::PrimitiveType::Box);
    // Takes the amount from 2 to 0. The body keeps the box and does not fall back to Form, which
    // is still owned.
    level.consumables->ChangeAmount("Tape", -2, source);
    EXPECT_EQ(body->Shape(), Engine::PrimitiveType::Box) << "losing the consumable keeps the look";
}

} // namespace
} // namespace Tarnvale::Gameplay::Player::Testing

/*
 * Checks when dialog NPCs appear and leave, and how a finished dialog pays its reward. MakeNpc
 * builds an object with an id provider and a DialogFlow, Start registers it with the world and
 * runs it, and stepping the loop lets the flow react to the saved flags. Those flags live in the
 * level's persistence under an id, so a test writes them through Flags and reads the outcome from
 * the object's active state. The reward tests reuse this fixture, put a DialogueRewardView beside
 * the flow and count its completions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/ids/Guid.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/progression/dialogs/CraftBuildingDialogInteractable.h"
#include "game/progression/dialogs/DialogFlow.h"
#include "game/progression/dialogs/DialogFlowView.h"
#include "game/progression/dialogs/DialogView.h"
#include "game/progression/dialogs/DialogueRewardView.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/progression/ProgressionFixture.h"

namespace Tarnvale::DialogRequests::Testing {
namespace {

/// NPCs with dialogs in the progression fixture's level (its player at the origin), the skipper's
/// reward record: Coins 12 always, Crystals 2 at the row's chance.
class DialogPointsTest : public Gameplay::Tutorial::Testing::ProgressionFixture {
protected:
    DialogPointsTest() {
        // Binds the same world that Start adds to, so what the container resolves and what the
        // tests register are one service.
        container->Bind<World::WorldObjectsService>().FromInstance(world);
        auto* player = root->GetTransform()->Find("Player")->GetGameObject()->GetComponent<Gameplay::Tutorial::Testing::FakePlayer>();
        // The player may already be registered, so it is added just when absent.
        if (!world->Contains(*player))
            world->AddObject(*player);
    }

    std::shared_ptr<World::WorldObjectId> NewId() { return World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()); }

    // Builds the NPC without registering or running it, which leaves a test free to add parts
    // first or to call Init itself. The order of `chain` matters: the ids listed before the NPC's
    // own are the ones it waits for.
    DialogFlow* MakeNpc(const std::string& name, std::shared_ptr<World::WorldObjectId> id,
                        std::vector<std::shared_ptr<World::WorldObjectId>> chain) {
        Engine::GameObject* object = root->CreateChild(name);
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(std::move(id));
        auto* flow = object->AddComponent<DialogFlow>();
        flow->SetIdProvider(provider);
        flow->SetDialogIds(std::move(chain));
        return flow;
    }

    // The record is created on first use, so flags can be set for an id before its NPC exists. The
    // reference points at the saved record itself, not a copy.
    Persistence::DialogPersistentComponent& Flags(const World::WorldObjectId& id) {
        return *Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::DialogPersistentComponent>(*level, id);
    }

    void Start(DialogFlow* flow) {
        world->AddObject(*flow);
        world->RunObject(*flow);
    }
};

TEST_F(DialogPointsTest, AnNpcShowsOnceTheDialogsBeforeItsOwnIdAreCompleted) {
    auto gate = NewId();
    auto first = NewId();
    auto waiting = NewId();
    auto unlisted = NewId();
    DialogFlow* shownAtOnce = MakeNpc("First", first, {first, gate});
    // The gate stands at index 0 and the own id at index 1, so this NPC stays hidden until the
    // gate's record is completed.
    DialogFlow* afterGate = MakeNpc("Waiting", waiting, {gate, waiting});
    DialogFlow* neverListed = MakeNpc("Unlisted", unlisted, {gate});
    for (DialogFlow* flow : {shownAtOnce, afterGate, neverListed})
        Start(flow);
    loop.Step(2);
    EXPECT_TRUE(shownAtOnce->GetGameObject()->ActiveSelf()) << "its own id comes first";
    EXPECT_FALSE(afterGate->GetGameObject()->ActiveSelf());
    // Nothing calls the flow here; it has to notice the changed record by itself during the next
    // steps.
    Flags(*gate).IsCompleted = true;
    loop.Step(2);
    EXPECT_TRUE(afterGate->GetGameObject()->ActiveSelf()) << "another's completion shows it";
    EXPECT_FALSE(neverListed->GetGameObject()->ActiveSelf()) << "a chain without its own id never shows it";
    EXPECT_EQ(afterGate->DialogPersistence(*gate), &Flags(*gate)) << "one saved record per id";
}

TEST_F(DialogPointsTest, AnIdListedTwiceFailsTheInitNamingBothPlaces) {
    auto id = NewId();
    auto other = NewId();
    DialogFlow* flow = MakeNpc("Twice", id, {id, other, id});
    try {
        // Init is called directly rather than through Start, so the exception reaches this try
        // block.
        flow->Init(*container);
        ADD_FAILURE() << "the init did not fail";
    } catch (const Engine::InvalidOperationException& e) {
        // The places are zero-based: in {id, other, id} the repeated id stands at 0 and 2.
        EXPECT_NE(std::string(e.what()).find("lists id " + id->GetGuid().ToString() + " twice, at 0 and 2"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(DialogPointsTest, ACompletedNpcGoesOnceThePlayerIsTwentyFiveUnitsAway) {
    // The line's speaker is UserId 1, which is why the view below needs two icons: the id must
    // fall within 0 to 1.
    configs->records["Dialog_Warden"] =
        nlohmann::json::parse(R"({"Title": "Warden", "Primary": [{"UserId": 1, "Text": "Halt."}]})");
    struct Case {
        float distance;
        bool gone;
    };
    // With the player at the origin, the x position is the distance. The limit is inclusive: 24.9
    // keeps the NPC, exactly 25.0 removes it.
    for (const Case& c : {Case{24.9f, false}, Case{25.0f, true}}) {
        auto id = NewId();
        // Both flags are written before the flow starts, so the NPC begins as one already talked
        // to and finished. The new id keeps the two cases from sharing a record.
        Flags(*id).FirstInteraction = true;
        Flags(*id).IsCompleted = true;
        DialogFlow* flow = MakeNpc("Warden", id, {id});
        flow->SetDeactiveOnFinish(true);
        flow->GetTransform()->SetPosition({c.distance, 0.0f, 0.0f});
        Engine::GameObject* object = flow->GetGameObject();
        auto* config = object->AddComponent<World::ConfigIdProvider>();
        config->SetId("Dialog_Warden");
        auto* view = object->AddComponent<DialogView>();
        view->SetConfigIdProvider(config);
        view->SetIcons({"Icon_Player", "Icon_Warden"});
        Engine::GameObject* bench = root->CreateChild("Bench");
        auto* zone = bench->CreateChild("Point")->AddComponent<CraftBuildingDialogInteractable>();
        Engine::GameObject* lines = bench->CreateChild("Lines");
        object->AddComponent<DialogFlowView>()->SetParts(bench->AddComponent<Gameplay::Buildings::CraftBuildingFlow>(), zone,
                                                       lines, view);
        Start(flow);
        loop.Step(5);
        EXPECT_EQ(Flags(*id).IsDeactive, c.gone) << "at " << c.distance;
        EXPECT_EQ(object->ActiveSelf(), !c.gone) << "at " << c.distance;
        // The bench's lines stay hidden in both cases, whether the NPC leaves or not.
        EXPECT_FALSE(lines->ActiveSelf());
        // Takes this NPC out of the world before the next case starts its own.
        world->RemoveObject(*flow);
    }
}

// One roll of the Crystals row: it is granted when `chance` is -1 or at least `draw`.
struct RollCase {
    int chance;
    int draw;
    bool granted;
};

class DialogRewardTest : public DialogPointsTest, public ::testing::WithParamInterface<RollCase> {
protected:
    DialogueRewardView* MakeSkipper(int crystalsChance) {
        // nlohmann reads a list of pairs that start with a string as an object, so each row
        // becomes an object and the outer list an array. Coins has no Chance and is therefore
        // granted in each roll case.
        return MakeSkipper(nlohmann::json{{{"Name", "Coins"}, {"Amount", 12}},
                                          {{"Name", "Crystals"}, {"Amount", 2}, {"Chance", crystalsChance}}});
    }
    DialogueRewardView* MakeSkipper(nlohmann::json rewards) {
        // The record must be stored before Start, because the view looks it up when it is
        // initialised.
        configs->records["Dialog_Skipper"] = nlohmann::json{
            {"Title", "Skipper"}, {"Rewards", std::move(rewards)}, {"Primary", {{{"Title", "Skipper"}, {"UserId", 0}, {"Text", "Ahoy"}}}}};
        auto id = NewId();
        // The own id is first in the chain, so the skipper waits for no other dialog.
        DialogFlow* flow = MakeNpc("Skipper", id, {id});
        auto* config = flow->GetGameObject()->AddComponent<World::ConfigIdProvider>();
        config->SetId("Dialog_Skipper");
        auto* view = flow->GetGameObject()->AddComponent<DialogView>();
        view->SetConfigIdProvider(config);
        view->SetIcons({"Icon_Skipper"});
        auto* reward = flow->GetGameObject()->AddComponent<DialogueRewardView>();
        reward->SetDialogView(view);
        reward->SetOnCompleteEvent([this] { ++completions; });
        Start(flow);
        return reward;
    }
    // Starts at zero for each case, since gtest builds a new fixture object per test and
    // parameter.
    int completions = 0;
};

TEST_P(DialogRewardTest, ARowIsGrantedWhenItsChanceReachesTheDraw) {
    const RollCase c = GetParam();
    DialogueRewardView* skipper = MakeSkipper(c.chance);
    // Fixes the draw so that the outcome depends on the case alone. The reference to `c` holds
    // because ShowDialogue runs within this body.
    skipper->SetRollSource([&c] { return c.draw; });
    // No HUD in this level: the dialog completes at once.
    skipper->ShowDialogue();
    EXPECT_EQ(Amount("Coins"), 12) << "-1 always grants, unit by unit";
    EXPECT_EQ(Amount("Crystals"), c.granted ? 2 : 0) << "chance " << c.chance << ", draw " << c.draw;
    EXPECT_TRUE(skipper->IsFirstInteraction());
    EXPECT_TRUE(skipper->IsCompleted());
    EXPECT_EQ(completions, 1);
    // Refresh clears both flags, which makes the dialog count as never held.
    skipper->Refresh();
    EXPECT_FALSE(skipper->IsFirstInteraction());
    EXPECT_FALSE(skipper->IsCompleted());
}

// The pair 50/50 and 50/51 pins the inclusive boundary, 150 shows that a chance above the draw's
// 99 still grants, and -1 grants although it is below 99.
INSTANTIATE_TEST_SUITE_P(Chances, DialogRewardTest,
                         ::testing::Values(RollCase{-1, 99, true}, RollCase{99, 99, true}, RollCase{150, 99, true},
                                           RollCase{0, 1, false}, RollCase{50, 50, true}, RollCase{50, 51, false}));

TEST_F(DialogRewardTest, NothingGrantedStillRaisesTheCompletion) {
    // No draw is fixed here, so chance 0 has to lose against whatever the view draws by itself.
    DialogueRewardView* reward = MakeSkipper(nlohmann::json{{{"Name", "Crystals"}, {"Amount", 2}, {"Chance", 0}}});
    reward->ShowDialogue();
    EXPECT_EQ(Amount("Crystals"), 0);
    EXPECT_EQ(completions, 1);
}

} // namespace
} // namespace Tarnvale::DialogRequests::Testing

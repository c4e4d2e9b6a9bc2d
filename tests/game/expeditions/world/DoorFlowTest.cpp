/*
 * Checks the two ways a door reaches its open pose: at once, from a saved state, or after a fill
 * that the trigger starts. The fixture builds one door with its parts. A test first changes saved
 * values or parts, then calls Load and runs the world, since the door takes its starting pose
 * there; stepping the loop moves the fill on.
 */
#include <gtest/gtest.h>

#include "engine/anim/SplineAnimate.h"
#include "game/interaction/agents/IInteractAgent.h"
#include "game/interaction/agents/InteractionBase.h"
#include "game/interaction/pickups/OneTimePickupTrigger.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "tests/game/expeditions/world/ExpeditionWorldFixture.h"

namespace Tarnvale::Gameplay::Expeditions::Testing {
namespace {

// The least an agent needs to enter the trigger: it counts as standing still, carries no weapon
// agent and gives its own transform as the anchor.
class DoorAgent : public Interaction::InteractionBase, public Interaction::IPlayerInteractAgent {
public:
    bool IsMoving() const override { return false; }
    Engine::Transform* ConsumablesOutAnchor() const override { return GetTransform(); }
    World::IWeaponAgent* WeaponAgent() const override { return nullptr; }
};

/// A door with its trigger, spline, turning part and marker, on the registry of expedition 0.
class DoorFlowTest : public ExpeditionWorldFixture {
protected:
    DoorFlowTest() {
        Configure(nlohmann::json::object());
        door = Make<DoorFlow>("Door");
        trigger = door->GetGameObject()->CreateChild("Trigger")->AddComponent<Pickup::OneTimePickupTrigger>();
        animate = door->GetGameObject()->AddComponent<Engine::SplineAnimate>();
        animate->SetLoopMode(Engine::SplineLoopMode::Once);
        rotation = door->GetGameObject()->CreateChild("Hinge")->GetTransform();
        marker = door->GetGameObject()->CreateChild("Marker");
        door->SetParts(trigger, animate, rotation, marker);
        agent = root->CreateChild("Player")->AddComponent<DoorAgent>();
    }

    // The hinge's turn about z in degrees: 0 for the closed door, 90 for the open one.
    float Angle() const { return rotation->LocalEulerAngles().z; }

    DoorFlow* door = nullptr;
    Pickup::OneTimePickupTrigger* trigger = nullptr;
    Engine::SplineAnimate* animate = nullptr;
    Engine::Transform* rotation = nullptr;
    Engine::GameObject* marker = nullptr;
    DoorAgent* agent = nullptr;
};

TEST_F(DoorFlowTest, AnOpenedDoorReloadsInItsOpenPoseAtOnce) {
    // The saved value has to be in place before Load and Run, which bring the door up from it.
    Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::DoorPersistentComponent>(*level, *door->Id())
        ->SetValue(true);
    Load();
    world->Run();
    // The loop is not stepped in this test, so the spline's end, the hinge's turn and the hidden
    // marker must all come from the run itself.
    EXPECT_FLOAT_EQ(animate->ElapsedTime(), 1.0f);
    EXPECT_NEAR(Angle(), 90.0f, 0.01f);
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_EQ(door->ProgressScreenPresenter(), nullptr);
    // Holds for a door that is not running and for one that is complete; it fails just for one
    // still at work.
    EXPECT_FALSE(door->IsRunning() && !door->IsComplete());
}

TEST_F(DoorFlowTest, EnteringAndLeavingAtOnceStillOpensTheDoorAfterItsFill) {
    // No frame moves a spline here: the door opens without one.
    door->SetParts(trigger, nullptr, rotation, marker);
    Load();
    world->Run();
    EXPECT_NEAR(Angle(), 0.0f, 0.01f);
    trigger->EnterInteract(*agent);
    // No step lies between entering and leaving, so the fill has to go on without the agent in the
    // trigger.
    trigger->ExitInteract(*agent);
    // The fill is bracketed: not done after 15 steps, done after 25. The last 15 give the hinge
    // time to turn, as completion comes before the final pose is checked.
    loop.Step(15);
    EXPECT_FALSE(door->IsComplete());
    loop.Step(10);
    EXPECT_TRUE(door->IsComplete());
    loop.Step(15);
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_NEAR(Angle(), 90.0f, 0.01f);
}

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions::Testing

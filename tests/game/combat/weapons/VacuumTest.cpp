/*
 * Builds a vacuum weapon piece by piece in a scene, steps it through frames of 0.1 s next to acid
 * or plain targets, and checks damage, rig, effects, sounds and what init refuses. The fixture's
 * constructor binds the services the weapon needs, MakeBlob puts targets in the world, MakeVacuum
 * wires and runs the weapon, and Frames moves the loop and the audio on together. Events are
 * gathered in shared fields: the ends of attacks with the first blob's health at that moment, and
 * the clips started. A record or switch that should count from the start has to be set before
 * MakeVacuum, which runs the init.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Rig.h"
#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/ReadContext.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneLoopSystem.h"
#include "game/combat/targets/WeaponAttackTargetAcidView.h"
#include "game/combat/weapons/CleanerVisual.h"
#include "game/combat/weapons/VacuumCleanerSuction.h"
#include "game/presentation/FeedbackRegistration.h"
#include "game/presentation/audio/SoundServiceBase.h"
#include "game/presentation/vfx/Vfx.h"
#include "game/presentation/vfx/VfxPool.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "tests/game/combat/weapons/WeaponsFixture.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

/// A carrier that can be set walking.
class WalkingAgent : public FakeWeaponAgent {
public:
    using FakeWeaponAgent::FakeWeaponAgent;
    bool IsMoving() const override { return moving; }
    // Read afresh by each IsMoving call, so a test can set the carrier walking between two frames.
    bool moving = false;
};

// The level and the last argument are fixed, so only name and length differ between clips.
// AfterRead is called by hand, with a context named like an asset file, because data built in code
// goes through no asset loading.
std::shared_ptr<Engine::AudioClipData> NoiseClip(const std::string& name, float seconds) {
    auto data = std::make_shared<Engine::AudioClipData>();
    data->SetName(name);
    data->SetNoise(seconds, 0.5f, 7);
    Engine::ReadContext ctx(name + ".asset.json");
    data->AfterRead(ctx);
    return data;
}

/// The vacuum (three levels, Damage 40/60/80, 1 s suctions, frames of 0.1 s) carried by a
/// walking agent at the origin facing +z; a machine with one arm pulled by a reach point to the
/// point 0.5 above the target, a start sound of 0.3 s and a loop; a splash effect in a pool; acid
/// blobs (health 100) built by code.
class VacuumTest : public WeaponsFixture {
protected:
    VacuumTest() {
        // The registries are static and the lambda below fills them once per process, while this
        // constructor runs again for each test. Without that the same feedback types would be
        // registered over and over.
        static Engine::ComponentTypeRegistry feedbackComponents;
        static Engine::AssetTypeRegistry feedbackAssets;
        static const bool registered = [] {
            RegisterFeedbackTypes(feedbackComponents, feedbackAssets);
            return true;
        }();
        (void)registered;
        configs->records["Vacuum"] = nlohmann::json::parse(R"({"RotationSpeed": 10, "Upgrade": {"Levels": [
            {"Price": [], "Damage": 40, "AttackRadius": 3, "AttackAngle": 120, "SearchRadius": 3},
            {"Price": [], "Damage": 60, "AttackRadius": 3, "AttackAngle": 120, "SearchRadius": 3},
            {"Price": [], "Damage": 80, "AttackRadius": 3, "AttackAngle": 120, "SearchRadius": 3}]}})");
        auto walking = std::make_unique<WalkingAgent>(root->CreateChild("Carrier"));
        // Taken before the move below empties walking. The agent owns the carrier, and walker only
        // points at it so that tests can reach the moving flag.
        walker = walking.get();
        agent = std::move(walking);
        splashId.SetGuid(Core::Guid::NewGuid());
        splashId.SetName("Splash");
        Engine::GameObject* templates = root->CreateChild("Templates");
        // The inactive parent keeps the template itself out of play. Tests count effects through
        // Splashes() and expect none while only the template exists.
        templates->SetActive(false);
        Engine::GameObject* splash = templates->CreateChild("Splash");
        auto* vfx = splash->AddComponent<Vfx::Vfx>();
        vfx->SetRoot(splash->AddComponent<Engine::ParticleSystem>());
        vfx->SetDuration(5);
        auto* pool = root->CreateChild("VfxPool")->AddComponent<Vfx::VfxPool>();
        // The pool looks its template up by splashId, and SetLooks hands the same id to the
        // machine. The two have to agree, or a broken-off suction would find no splash to show.
        pool->SetBindings({{splashId, splash}});
        container->Bind<Vfx::VfxService>().FromInstance(std::make_shared<Vfx::VfxService>(*pool));
        container->Bind<Audio::SoundServiceBase>().FromInstance(sounds);
    }
    ~VacuumTest() override { sounds->Dispose(); }

    /// The vacuum at stored level 0 (shown level 1), run.
    void MakeVacuum() {
        // The upgrade object enters the world first, because the weapon takes over its id a few
        // lines down. That shared id ties the two together, and both read the record named Vacuum.
        auto* upgrade = MakeFlow<UpgradeFlow>("VacuumUpgrade", "Vacuum");
        upgrade->SetConfigIdProvider(ConfigOf(*upgrade));
        world->AddObject(*upgrade);
        flow = MakeFlow<WeaponFlow>("Vacuum", "Vacuum");
        Engine::GameObject* object = flow->GetGameObject();
        object->GetComponent<World::WorldObjectIdProvider>()->SetId(upgrade->Id());
        flow->SetConfigIdProvider(ConfigOf(*flow));
        auto* view = object->CreateChild("View")->AddComponent<WeaponView>();
        view->Skins().push_back(view->GetGameObject()->CreateChild("Tank")->GetTransform());
        flow->SetView(view);

        Engine::GameObject* machine = object->CreateChild("Cleaner");
        visual = machine->AddComponent<CleanerVisual>();
        Engine::Transform* defaultTarget = machine->CreateChild("DefaultTarget")->GetTransform();
        reach = machine->CreateChild("Reach")->GetTransform();
        arm = machine->CreateChild("Arm")->GetTransform();
        arm->SetLocalPosition({0, 1, 0});
        armRenderer = arm->GetGameObject()->AddComponent<Engine::MeshRenderer>();
        armRenderer->SetSharedMaterial(ownMaterial);
        auto* rig = machine->AddComponent<Engine::Rig>();
        // The pull runs in a chain: base constrains the reach point, and armConstraint makes the
        // arm follow the reach point with weight 1. The default target is the one source of base
        // and starts with weight 0.
        auto* base = machine->AddComponent<Engine::MultiPositionConstraint>();
        base->SetConstrainedObject(reach);
        base->Sources().push_back({defaultTarget, 0});
        auto* armConstraint = machine->AddComponent<Engine::MultiPositionConstraint>();
        armConstraint->SetConstrainedObject(arm);
        armConstraint->Sources().push_back({reach, 1});
        rig->Constraints() = {base, armConstraint};
        visual->SetRig(defaultTarget, {rig}, base);
        visual->PositionSettings().push_back({armConstraint, Engine::AnimationCurve::Linear(0, 1, 1, 1), glm::vec3(0)});
        // A suction lasts 1.0 s, which is ten frames of 0.1 s. The tests count their frames from
        // this: five are half way, twelve are past the end.
        visual->SetTiming(1.0f, 0.5f);
        attackVfx = object->CreateChild("Suck")->AddComponent<Engine::ParticleSystem>();
        endVfx = object->CreateChild("Gulp")->AddComponent<Engine::ParticleSystem>();
        machineAnimator = machine->AddComponent<Engine::Animator>();
        auto controller = std::make_shared<Engine::AnimatorController>("Machine");
        // The controller gets its parameters but no transitions, so nothing uses up a trigger once
        // it is set. That is why a test can still read it with GetBool several frames later.
        controller->AddParameter("Play", Engine::AnimatorParameterType::Trigger);
        controller->AddParameter("Idle", Engine::AnimatorParameterType::Trigger);
        machineAnimator->SetController(controller);
        visual->SetLooks(machineAnimator, {armRenderer}, attackVfx, endVfx, splashId);

        audio = object->AddComponent<Engine::AudioSource>();
        suction = object->AddComponent<VacuumCleanerSuction>();
        suction->SetMachine(visual, audio, startClip, loopClip);
        auto* type = object->CreateChild("Type")->AddComponent<World::WorldObjectIdProvider>();
        type->SetId(blade);
        suction->SetWeaponTypeId(type);
        suction->SetAttackWhileMoving(false);
        // The health is noted inside the event itself, so a test can tell whether the hit came
        // before the end of the attack or after it. With no blobs made, 0 is stored to keep one
        // entry per event.
        disposables.Add(suction->OnEndAttackAsObservable().Subscribe([this](const Engine::Unit&) {
            ++endAttacks;
            healthAtEnd.push_back(blobs.empty() ? 0 : blobs[0].health->HealthProp().Value());
        }));
        // Adding the flow runs the init, so all the wiring above has to be done by now. The
        // carrier is set after that but before Run, so the weapon has an owner by its first frame.
        world->AddObject(*flow);
        flow->SetAgent(agent.get());
        Run(*flow);
    }

    /// A blob at `at` whose view is an acid one (green, with a material), or a plain one.
    Target MakeBlob(glm::vec3 at, bool acid = true, int weaponLevel = 0) {
        // The count of blobs so far makes the name, so the first is Blob0. The same number is the
        // index that HealthOf takes, as long as blobs are made only here.
        const std::string name = "Blob" + std::to_string(blobs.size());
        configs->records[name] = nlohmann::json::parse(R"({"Health": 100, "WeaponLevel": )" + std::to_string(weaponLevel) +
                                                       R"(, "Rewards": []})");
        // A plain target takes its view from the shared MakeTarget and so has neither acid colour
        // nor material to hand to the machine.
        if (!acid) {
            auto made = MakeTarget(name, 100, weaponLevel, "[]", 3, false);
            Place(made, at);
            blobs.push_back(made);
            return made;
        }
        Target made;
        made.flow = MakeFlow(name, name);
        auto* object = made.flow->GetGameObject();
        made.health = object->AddComponent<Health>();
        made.health->SetConfigIdProvider(ConfigOf(*made.flow));
        auto* types = object->AddComponent<World::WorldObjectIdListProvider>();
        // The suction carries the same type, blade, which makes this blob a target it accepts.
        types->Objects().push_back(blade);
        auto* view = object->CreateChild("View")->AddComponent<WeaponAttackTargetAcidView>();
        view->SetConfigIdProvider(ConfigOf(*made.flow));
        view->SetHealth(made.health);
        for (int i = 0; i < 3; ++i)
            view->States().push_back(view->GetGameObject()->CreateChild("State" + std::to_string(i)));
        auto* goo = view->GetGameObject()->CreateChild("Goo")->AddComponent<Engine::MeshRenderer>();
        goo->SetSharedMaterial(acidMaterial);
        view->SetAcid(nullptr, {goo}, 100, acidColor);
        made.view = view;
        made.target = object->AddComponent<WeaponAttackTarget>();
        made.target->SetConfigIdProvider(ConfigOf(*made.flow));
        made.target->SetWeaponTypeIds(types);
        made.target->SetView(view);
        made.target->SetHealth(made.health);
        // Types, view and health are all connected before this, since adding the flow to the world
        // is what initialises them.
        world->AddObject(*made.flow);
        Place(made, at);
        blobs.push_back(made);
        return made;
    }
    void Place(Target& made, glm::vec3 at) {
        made.flow->GetTransform()->SetPosition(at);
        made.flow->GetGameObject()->AddComponent<Engine::BoxCollider>()->SetSize(glm::vec3(0.5f));
        Run(*made.flow);
        // Hands the new position and collider to physics at once, so that a search in the very
        // next frame finds the blob where it was put.
        physics->SyncTransforms();
    }

    /// Frames with the audio sources ticking; records every clip the machine started.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            loop.Step(1);
            // The sources are moved on by the length of one frame, so the start clip of 0.3 s
            // takes about three turns of this loop. A test that steps the loop directly, as with
            // StepUntil, skips this tick.
            Engine::AudioSystem::Update(Tarnvale::Testing::LoopStepper::kDefaultFrameTime);
            // The source is null until MakeVacuum has run, and a source that is not playing counts
            // as having no clip.
            const Engine::AudioClip* clip = audio && audio->IsPlaying() ? audio->Clip().get() : nullptr;
            // A clip is listed when it differs from the one seen a frame earlier. A silent frame
            // clears lastClip, so a clip started again after a pause would be listed a second
            // time, while one that keeps looping is listed once. Clips are told apart by address.
            if (clip && clip != lastClip)
                started.push_back(clip == startClip->Clip().get() ? "start" : "loop");
            lastClip = clip;
        }
    }
    std::vector<Engine::GameObject*> Splashes() const {
        std::vector<Engine::GameObject*> found;
        // The fixture gives this component to the splash alone, so whatever is found here came
        // from the pool.
        for (auto* vfx : manager.FindObjectsOfType<Vfx::Vfx>())
            found.push_back(vfx->GetGameObject());
        return found;
    }
    // During a suction that reaches for a blob, the default target hangs under something other
    // than the machine. Having the machine as its parent again is the sign that the rig was put
    // back.
    bool RigHome() const { return visual->DefaultTarget()->Parent() == visual->GetTransform(); }
    float HealthOf(size_t i) const { return blobs[i].health->HealthProp().Value(); }

    Engine::SceneLoopSystem frames{loop.Loop(), manager};
    // Made by its initialiser, so it exists before the constructor's body binds it into the
    // container. The destructor disposes it.
    std::shared_ptr<Audio::SoundServiceBase> sounds =
        std::make_shared<Audio::SoundServiceBase>(nullptr, Audio::SoundServiceParams{}, nullptr);
    std::shared_ptr<Engine::AudioClipData> startClip = NoiseClip("Start", 0.3f);
    std::shared_ptr<Engine::AudioClipData> loopClip = NoiseClip("Loop", 0.5f);
    std::shared_ptr<Engine::Material> acidMaterial = std::make_shared<Engine::Material>();
    std::shared_ptr<Engine::Material> ownMaterial = std::make_shared<Engine::Material>();
    Engine::Color acidColor{0.3f, 0.9f, 0.2f, 1};
    Vfx::VfxId splashId;
    WalkingAgent* walker = nullptr;
    WeaponFlow* flow = nullptr;
    VacuumCleanerSuction* suction = nullptr;
    CleanerVisual* visual = nullptr;
    Engine::Transform* reach = nullptr;
    Engine::Transform* arm = nullptr;
    Engine::MeshRenderer* armRenderer = nullptr;
    Engine::Animator* machineAnimator = nullptr;
    Engine::ParticleSystem* attackVfx = nullptr;
    Engine::ParticleSystem* endVfx = nullptr;
    Engine::AudioSource* audio = nullptr;
    std::vector<Target> blobs;
    std::vector<std::string> started;
    // Used for comparison only and never read through.
    const Engine::AudioClip* lastClip = nullptr;
    Engine::CompositeDisposable disposables;
    int endAttacks = 0;
    std::vector<float> healthAtEnd;
};

TEST_F(VacuumTest, ACompletedSuctionHitsOnceWithTheLevelsFullDamageThenEndsTheAttack) {
    MakeBlob({0, 0, 2});
    MakeVacuum();
    Frames(2);
    ASSERT_TRUE(suction->IsAttacking());
    EXPECT_TRUE(attackVfx->IsPlaying());
    EXPECT_FALSE(RigHome());
    EXPECT_TRUE(visual->GetGameObject()->ActiveSelf());
    Frames(2);
    // The blob stands at (0, 0, 2), so the point 0.5 above it is (0, 0.5, 2).
    EXPECT_NEAR(glm::length(arm->Position() - glm::vec3(0, 0.5f, 2)), 0.0f, 1e-3f) << "the arm holds above the blob";
    EXPECT_EQ(armRenderer->SharedMaterial(), acidMaterial) << "the machine wears the blob's material";
    EXPECT_FLOAT_EQ(HealthOf(0), 100) << "nothing before the suction's end";
    // Four of about ten frames have passed. The limit keeps a suction that never ends from hanging
    // the test.
    ASSERT_TRUE(loop.StepUntil([&] { return endAttacks > 0; }, 10));
    // The blob had 100 and level 1 deals 40, which leaves 60. A second hit before the event would
    // leave 20, and a hit after it would still show 100.
    EXPECT_FLOAT_EQ(healthAtEnd[0], 60) << "hit once by 40, then the end of the attack";
    EXPECT_TRUE(endVfx->IsPlaying()) << "the end effect, 0.1 s after the suction";
    EXPECT_FLOAT_EQ(endVfx->StartColor().g, 0.9f) << "tinted with the acid";
    EXPECT_TRUE(Splashes().empty()) << "a completed suction leaves no splash";
    EXPECT_TRUE(visual->GetGameObject()->ActiveSelf()) << "the blob still stands: the next suction starts at once";
}

TEST_F(VacuumTest, ALevelTooLowGoesThroughTheMotionsThenShowsTheHint) {
    // The blob asks for weapon level 3 while the vacuum shows level 1, so the attack starts but
    // may not hurt.
    MakeBlob({0, 0, 2}, true, 3);
    MakeVacuum();
    Frames(2);
    EXPECT_TRUE(attackVfx->IsPlaying()) << "effects and sounds run";
    EXPECT_TRUE(audio->IsPlaying());
    EXPECT_TRUE(RigHome()) << "the rig does not move";
    EXPECT_FALSE(visual->GetGameObject()->ActiveSelf());
    // Together with the two before, these make twelve frames or 1.2 s, enough for one suction of 1
    // s to run out and raise its end event.
    Frames(10);
    EXPECT_GE(endAttacks, 1);
    EXPECT_FLOAT_EQ(HealthOf(0), 100) << "no damage";
    EXPECT_FALSE(toasts->texts.empty()) << "the level hint";
}

TEST_F(VacuumTest, TheOwnerMovingHalfWayBreaksItOffWithSplashesWhereTheArmStood) {
    MakeBlob({0, 0, 2});
    MakeVacuum();
    // Half of the ten frames of a suction, so the arm is out and no damage is due yet.
    Frames(5);
    ASSERT_FALSE(RigHome());
    ASSERT_TRUE(audio->IsPlaying());
    EXPECT_TRUE(machineAnimator->GetBool("Play"));
    EXPECT_FALSE(machineAnimator->GetBool("Idle"));
    // MakeVacuum turned off attacking while moving, so the next frame has to break the suction
    // off.
    walker->moving = true;
    Frames(1);
    EXPECT_TRUE(RigHome()) << "the rig snaps home";
    EXPECT_TRUE(machineAnimator->GetBool("Idle"));
    EXPECT_FALSE(visual->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(attackVfx->IsPlaying());
    const auto splashes = Splashes();
    ASSERT_EQ(splashes.size(), 1u) << "one splash for the one arm";
    EXPECT_NEAR(glm::length(splashes[0]->GetTransform()->Position() - glm::vec3(0, 0.5f, 2)), 0.0f, 1e-3f);
    Frames(3);
    EXPECT_FALSE(audio->IsPlaying()) << "the loop stops at the next pass";
    // By now a suction left running would have reached its end, so full health and no end event
    // show that it was truly dropped and not just hidden.
    Frames(10);
    EXPECT_FLOAT_EQ(HealthOf(0), 100) << "no damage";
    EXPECT_EQ(endAttacks, 0);
    EXPECT_TRUE(suction->IsAttacking()) << "kept from the broken-off suction";
}

TEST_F(VacuumTest, AWeaponStoppedMidSuctionPutsItsMachineAwayWithoutSplashes) {
    MakeBlob({0, 0, 2});
    MakeVacuum();
    Frames(5);
    ASSERT_FALSE(RigHome());
    // The checks that follow run without a step in between, so Stop itself has to put the rig, the
    // sound and the effect away.
    flow->Stop();
    EXPECT_TRUE(RigHome()) << "a machine left out would show at rest on its next owner";
    EXPECT_FALSE(visual->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(audio->IsPlaying());
    EXPECT_FALSE(attackVfx->IsPlaying());
    // Gives a splash that came late the chance to show up before the count.
    Frames(3);
    EXPECT_TRUE(Splashes().empty());
    EXPECT_FLOAT_EQ(HealthOf(0), 100);
}

TEST_F(VacuumTest, TwoSuctionsInARowPlayTheStartSoundOnceAndLoopAcrossBoth) {
    MakeBlob({0, 0, 2});
    // Both blobs are within the attack radius of 3. This one is a little farther off, about 2.06
    // against 2, which leaves the other as the nearer.
    MakeBlob({0.5f, 0, 2});
    // The first blob dies in the first suction; the second is sucked straight after it.
    configs->records["Vacuum"]["Upgrade"]["Levels"][0]["Damage"] = 100;
    MakeVacuum();
    // Two suctions of ten frames each make twenty, and five more leave room for the start and the
    // change of target.
    Frames(25);
    EXPECT_EQ(endAttacks, 2);
    EXPECT_FLOAT_EQ(HealthOf(0), 0);
    EXPECT_FLOAT_EQ(HealthOf(1), 0);
    // Two entries mean that the loop never fell silent or gave way to the start clip between the
    // suctions. Either would have added to the list.
    EXPECT_EQ(started, (std::vector<std::string>{"start", "loop"}));
    Frames(2);
    EXPECT_FALSE(audio->IsPlaying()) << "and it stops once nothing is left";
}

TEST_F(VacuumTest, ATargetWithoutAnAcidViewGivesTransparentBlackAndNoMaterial) {
    MakeBlob({0, 0, 2}, false);
    MakeVacuum();
    // Well short of the ten frames of a suction, so the colour is read while the machine is still
    // at work on the blob.
    Frames(4);
    ASSERT_TRUE(suction->IsAttacking());
    const Engine::Color& color = visual->CurrentAcidColor();
    EXPECT_EQ(color.r + color.g + color.b + color.a, 0.0f);
    EXPECT_EQ(armRenderer->SharedMaterial(), ownMaterial) << "the machine keeps its own";
}

TEST_F(VacuumTest, TheSoundSwitchMutesTheMachineAtOnce) {
    // Switched off before the vacuum exists, so no change is raised after its init and only
    // reading the current value can mute it.
    sounds->SfxEnabledProp().SetValue(false);
    MakeVacuum();
    EXPECT_TRUE(audio->Mute()) << "the current value applies at init";
    // No frame is stepped between the switch and the check, so the mute has to follow the change
    // directly.
    sounds->SfxEnabledProp().SetValue(true);
    EXPECT_FALSE(audio->Mute());
    sounds->SfxEnabledProp().SetValue(false);
    EXPECT_TRUE(audio->Mute());
}

TEST_F(VacuumTest, AVacuumWithoutAMachineOrWithASuctionOfNoTimeIsRefusedAtInit) {
    struct Case {
        const char* name;
        bool machine;
        float duration;
        const char* message;
    };
    // Bare never gets a machine, so its duration of 1 goes unused. The other two have one and
    // differ only in a duration that is zero or negative.
    for (const Case& c : {Case{"Bare", false, 1, "has no cleaner visual"}, Case{"Instant", true, 0, "_duration of 0"},
                          Case{"Backwards", true, -1, "_duration of -1"}}) {
        SCOPED_TRACE(c.name);
        auto* upgrade = MakeFlow<UpgradeFlow>(std::string(c.name) + "Upgrade", "Vacuum");
        upgrade->SetConfigIdProvider(ConfigOf(*upgrade));
        world->AddObject(*upgrade);
        auto* broken = MakeFlow<WeaponFlow>(c.name, "Vacuum");
        broken->GetGameObject()->GetComponent<World::WorldObjectIdProvider>()->SetId(upgrade->Id());
        broken->SetConfigIdProvider(ConfigOf(*broken));
        auto* view = broken->GetGameObject()->CreateChild("View")->AddComponent<WeaponView>();
        view->Skins().push_back(view->GetGameObject()->CreateChild("Tank")->GetTransform());
        broken->SetView(view);
        auto* attack = broken->GetGameObject()->AddComponent<VacuumCleanerSuction>();
        if (c.machine) {
            auto* machine = view->GetGameObject()->CreateChild("Cleaner")->AddComponent<CleanerVisual>();
            machine->SetTiming(c.duration, 0.5f);
            // Source and clips are left null. The message checked below makes sure that the
            // duration is what gets refused, not the missing sound.
            attack->SetMachine(machine, nullptr, nullptr, nullptr);
        }
        try {
            // Init runs inside this call and has to throw. If it returns, the failure is recorded
            // without leaving the loop, so the remaining cases still run.
            world->AddObject(*broken);
            ADD_FAILURE() << "accepted";
        } catch (const Engine::InvalidOperationException& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << "names the weapon: " << e.what();
        }
    }
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing

/*
 * Drives a creature's hit, walk and death animations on a small controller built in code and reads
 * the outcome from the animator. AnimatedCreature puts the animator and its provider on a skin
 * child and the animations component on the parent object, wires them together and then
 * initialises the flow. The weapon's clips have different lengths, so the length of the current
 * state tells which clip is playing. Hits are read back right after the call, without an Update in
 * between, so the call itself has to bring the animator into the hit state.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/di/DiContainer.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/combat/creatures/EnemyAnimations.h"
#include "game/combat/creatures/EnemyAnimatorProvider.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdProvider.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

using Interaction::CreatureAnimations;
using Interaction::CreatureAnimatorProvider;
using Interaction::WeaponAttackAnimation;

using Engine::Animator;
using Engine::AnimatorConditionMode;
using Engine::AnimatorParameterType;

/// The creature controller's shape: Idle (default), Walk, Die and Hit on the base layer, Hit entered
/// on "WeaponHit" or while "WeaponHitFullBody" holds and left on "WeaponHitCancel"; `extraLayers`
/// more layers, each with one state.
std::shared_ptr<Engine::AnimatorController> CreatureController(int extraLayers) {
    // GunWalk is a trigger without a state here, and Die is a state without a transition into it,
    // so tests cannot expect the animator to reach either.
    auto controller = std::make_shared<Engine::AnimatorController>("Creature");
    for (const char* trigger : {"Idle", "Walk", "GunWalk", "Die", "WeaponHit", "WeaponHitCancel"})
        controller->AddParameter(trigger, AnimatorParameterType::Trigger);
    controller->AddParameter("WeaponHitFullBody", AnimatorParameterType::Bool);
    controller->AddParameter("MoveX", AnimatorParameterType::Float);
    controller->AddParameter("MoveY", AnimatorParameterType::Float);
    // The first layer added has index 0, which State reads. No call marks a default state, so Idle
    // has to be the first one added.
    const int base = controller->AddLayer("Base Layer");
    const int idle = controller->AddState(base, "Idle", std::make_shared<Engine::AnimationClip>("Idle", 1.0f, true));
    const int walk = controller->AddState(base, "Walk", std::make_shared<Engine::AnimationClip>("Walk", 1.0f, true));
    controller->AddState(base, "Die", std::make_shared<Engine::AnimationClip>("Die", 1.0f, false));
    const int hit = controller->AddState(base, "Hit", std::make_shared<Engine::AnimationClip>("Swipe", 0.8f, true));
    controller->AddTransition(base, idle, walk).When(AnimatorConditionMode::If, "Walk");
    controller->AddTransition(base, idle, hit).When(AnimatorConditionMode::If, "WeaponHit");
    controller->AddTransition(base, idle, hit).When(AnimatorConditionMode::If, "WeaponHitFullBody");
    // The only way out of Hit. Lowering "WeaponHitFullBody" does not leave the state, and neither
    // does a second "WeaponHit".
    controller->AddTransition(base, hit, idle).When(AnimatorConditionMode::If, "WeaponHitCancel");
    for (int i = 0; i < extraLayers; ++i) {
        // The weight starts at 0.5, so a later 0 proves that the layer was silenced and did not
        // merely begin that way.
        const int layer = controller->AddLayer("Layer" + std::to_string(i + 1), 0.5f);
        controller->AddState(layer, "Pose", std::make_shared<Engine::AnimationClip>("Pose", 1.0f, true));
    }
    return controller;
}

/// A creature world object whose skin holds the animator and its provider.
struct AnimatedCreature {
    // Members are built in the order they are declared, and each initialiser uses earlier ones:
    // the manager makes the scene, the scene the object, the object the skin, and the skin its
    // components and the anchor. Keep that order.
    Engine::SceneManager manager;
    Engine::Scene* scene = manager.CreateScene("Creatures");
    Engine::DiContainer container;
    Engine::GameObject* object = scene->CreateGameObject("Crawler");
    Engine::GameObject* skin = object->CreateChild("Skin");
    Animator* animator = skin->AddComponent<Animator>();
    CreatureAnimatorProvider* provider = skin->AddComponent<CreatureAnimatorProvider>();
    CreatureAnimations* animations = nullptr;
    Engine::Transform* deathAnchor = skin->CreateChild("DeathAnchor")->GetTransform();

    explicit AnimatedCreature(int extraLayers = 0) {
        animator->SetController(CreatureController(extraLayers));
        // A step of zero evaluates the controller without moving a clip forward.
        animator->Update(0.0f);
        provider->SetAnimator(animator);
        // Only the third anchor is given, the one PlayDie returns; the tests on this creature
        // raise no steps.
        provider->SetAnchors(nullptr, nullptr, deathAnchor, nullptr);
        auto* id = object->AddComponent<World::WorldObjectIdProvider>();
        id->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* flow = object->AddComponent<World::WorldObjectFlow>();
        flow->SetIdProvider(id);
        animations = object->AddComponent<EnemyAnimations>();
        animations->SetAnimatorProvider(provider);
        container.Initialize();
        // Comes last, once the id, the provider and the animations are in place.
        flow->Init(container);
    }

    // Gives "?" for a state outside the four names, so a failed comparison shows up as text
    // instead of stopping the test.
    std::string State() const {
        for (const char* name : {"Idle", "Walk", "Die", "Hit"})
            if (animator->GetCurrentAnimatorStateInfo(0).IsName(name))
                return name;
        return "?";
    }
    // Read as 0.8 for the authored Hit clip, 0.5 for the left override and 0.6 for the right one.
    float ClipLength() const { return animator->GetCurrentAnimatorStateInfo(0).length; }
};

struct SwipeWeapon {
    // Must stay above info, whose initialiser uses it. Each weapon gets a new guid, so two
    // instances do not match by id.
    std::shared_ptr<World::WorldObjectId> id = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    WeaponAttackAnimation info{id, std::make_shared<Engine::AnimationClip>("Swipe", 0.8f, true),
                               {std::make_shared<Engine::AnimationClip>("SwipeLeft", 0.5f, true),
                                std::make_shared<Engine::AnimationClip>("SwipeRight", 0.6f, true)}};
};

TEST(CreatureAnimations, ThreeHitsWithTwoOverrideClipsPlayTheFirstTheSecondThenTheFirstAgain) {
    AnimatedCreature creature;
    SwipeWeapon weapon;
    std::vector<float> lengths;
    // The overrides are taken in turn and wrap round: hit 0 plays 0.5, hit 1 plays 0.6 and hit 2
    // is back at 0.5.
    for (int hit = 0; hit < 3; ++hit) {
        creature.animations->PlayWeaponHit(weapon.id.get(), false, &weapon.info);
        EXPECT_EQ(creature.State(), "Hit");
        lengths.push_back(creature.ClipLength());
    }
    EXPECT_EQ(lengths, (std::vector<float>{0.5f, 0.6f, 0.5f}));
    EXPECT_TRUE(creature.animations->IsWeaponHit().Value());

    // Nothing is cancelled, so the animator stays in Hit. Without the reset the next hit would be
    // the fourth in the row and play 0.6.
    creature.animations->ClearWeaponHit(false, false);
    creature.animations->PlayWeaponHit(weapon.id.get(), false, &weapon.info);
    EXPECT_EQ(creature.ClipLength(), 0.5f) << "a cleared hit starts the cycle again";
}

TEST(CreatureAnimations, TheHitListIsSearchedByWeaponIdWhenNoInfoIsGiven) {
    AnimatedCreature creature;
    SwipeWeapon weapon;
    creature.animations->SetWeaponHitAnimations(std::vector<WeaponAttackAnimation>{weapon.info});
    creature.animations->PlayWeaponHit(weapon.id.get(), false, nullptr);
    EXPECT_EQ(creature.ClipLength(), 0.5f);

    SwipeWeapon other;
    // Cancels this time, so that the next hit has to enter Hit again from Idle through its
    // trigger.
    creature.animations->ClearWeaponHit(true, false);
    creature.animator->Update(0.0f);
    creature.animations->PlayWeaponHit(other.id.get(), false, nullptr);
    EXPECT_EQ(creature.State(), "Hit") << "an unlisted weapon still raises the hit";
    // The 0.5 is left over from the first weapon: a weapon that is not in the list does not bring
    // back the authored 0.8.
    EXPECT_EQ(creature.ClipLength(), 0.5f) << "and leaves the clip as it is";
}

// With clips to choose from, a second hit only swaps the clip; with neither an info nor a list, it
// fires the trigger again.
struct SecondHitCase {
    std::string name;
    bool withInfo;
    bool firesAgain;
};

class SecondHit : public testing::TestWithParam<SecondHitCase> {};

TEST_P(SecondHit, DuringAHitChangesTheClipOnlyUnlessThereIsNothingToChooseFrom) {
    AnimatedCreature creature;
    SwipeWeapon weapon;
    const WeaponAttackAnimation* info = GetParam().withInfo ? &weapon.info : nullptr;
    creature.animations->PlayWeaponHit(weapon.id.get(), false, info);
    ASSERT_EQ(creature.State(), "Hit");
    // GetBool on a trigger is true while the trigger still waits to be taken, so false here means
    // that the transition into Hit used it up.
    ASSERT_FALSE(creature.animator->GetBool(CreatureAnimations::WeaponHit)) << "the first trigger was taken";

    creature.animations->PlayWeaponHit(weapon.id.get(), false, info);
    // The hit state takes no "WeaponHit": a trigger fired now stays pending.
    EXPECT_EQ(creature.animator->GetBool(CreatureAnimations::WeaponHit), GetParam().firesAgain);
    EXPECT_EQ(creature.State(), "Hit");
    // 0.6 is the second override, reached by the swap; 0.8 is the controller's own clip, which
    // nothing replaced.
    EXPECT_EQ(creature.ClipLength(), GetParam().withInfo ? 0.6f : 0.8f);
}

INSTANTIATE_TEST_SUITE_P(CreatureAnimations, SecondHit,
                         testing::Values(SecondHitCase{"with_clips", true, false},
                                         SecondHitCase{"without_info_or_list", false, true}),
                         [](const testing::TestParamInfo<SecondHitCase>& info) { return info.param.name; });

// The override list was indexed even when empty.
TEST(CreatureAnimations, AWeaponWithoutOverrideClipsPlaysItsHitAsAuthored) {
    AnimatedCreature creature;
    SwipeWeapon weapon;
    // The second hit below matters as much as the first, since it takes the path that swaps clips
    // during a hit and must cope with an empty list too.
    weapon.info.AnimationOverrides.clear();
    creature.animations->PlayWeaponHit(weapon.id.get(), false, &weapon.info);
    creature.animations->PlayWeaponHit(weapon.id.get(), false, &weapon.info);
    EXPECT_EQ(creature.State(), "Hit");
    EXPECT_EQ(creature.ClipLength(), 0.8f);
}

// The last two fields are what is expected of the animator after the clear; the first two flags
// are passed to it as they are.
struct ClearCase {
    std::string name;
    bool cancel;
    bool fullBody;
    bool fullBodyAfter;
    std::string stateAfter;
};

class ClearWeaponHit : public testing::TestWithParam<ClearCase> {};

TEST_P(ClearWeaponHit, ResetsTheHitStateAndLowersTheHitOnlyWhenAsked) {
    const ClearCase& c = GetParam();
    AnimatedCreature creature;
    SwipeWeapon weapon;
    creature.animations->PlayWeaponHit(weapon.id.get(), c.fullBody, &weapon.info);
    ASSERT_EQ(creature.State(), "Hit");
    creature.animations->ClearWeaponHit(c.cancel, c.fullBody);
    // The component's own flag falls in each row, even where the animator stays in Hit.
    EXPECT_FALSE(creature.animations->IsWeaponHit().Value());
    // For a full-body hit a cancel lowers the bool and fires no trigger, so the state remains Hit.
    // For an upper-body hit it fires "WeaponHitCancel", which returns to Idle.
    EXPECT_EQ(creature.animator->GetBool(CreatureAnimations::WeaponHitFullBody), c.fullBodyAfter);
    EXPECT_EQ(creature.State(), c.stateAfter);
}

INSTANTIATE_TEST_SUITE_P(
    CreatureAnimations, ClearWeaponHit,
    testing::Values(ClearCase{"no_cancel_upper_body", false, false, false, "Hit"},
                    ClearCase{"no_cancel_full_body", false, true, true, "Hit"},
                    ClearCase{"cancel_full_body_clears_the_bool", true, true, false, "Hit"},
                    ClearCase{"cancel_upper_body_fires_cancel", true, false, false, "Idle"}),
    [](const testing::TestParamInfo<ClearCase>& info) { return info.param.name; });

TEST(CreatureAnimations, PlayDieSilencesTheUpperLayersAndGivesTheDeathAnchor) {
    // Zero extra layers covers a creature with only the base layer, where there is nothing to
    // silence; two shows that each upper layer is reached. The base layer keeps weight 1, or the
    // death itself would not show.
    for (int extra : {0, 2}) {
        AnimatedCreature creature(extra);
        EXPECT_EQ(creature.animations->PlayDie(), creature.deathAnchor);
        creature.animator->Update(0.0f);
        EXPECT_EQ(creature.animator->LayerCount(), extra + 1);
        EXPECT_EQ(creature.animator->GetLayerWeight(0), 1.0f);
        for (int layer = 1; layer <= extra; ++layer)
            EXPECT_EQ(creature.animator->GetLayerWeight(layer), 0.0f) << "layer " << layer;
    }
}

TEST(CreatureAnimations, GunWalkSetsItsBlendAndTheProviderEventsReachTheStreams) {
    AnimatedCreature creature;
    creature.animations->PlayGunWalk(0.25f, -1.0f);
    EXPECT_EQ(creature.animator->GetFloat(CreatureAnimations::MoveX), 0.25f);
    EXPECT_EQ(creature.animator->GetFloat(CreatureAnimations::MoveY), -1.0f);
    // Holds although the controller has no GunWalk state, so this value comes from the component's
    // record of what it last played and not from the animator.
    EXPECT_EQ(creature.animations->State(), CreatureAnimations::GunWalk);

    int hits = 0, ends = 0;
    auto a = creature.animations->OnWeaponHitAsObservable().Subscribe([&](const Engine::Unit&) { ++hits; });
    auto b = creature.animations->OnWeaponHitEndAsObservable().Subscribe([&](const Engine::Unit&) { ++ends; });
    // The events go straight to the provider, with no clip involved. The third has the same time
    // as the second but an unknown name, and counts for neither stream, so the name decides.
    creature.provider->OnAnimationEvent({0.35f, "Animator_Internal_Weapon_Hit", {}, 0, 0});
    creature.provider->OnAnimationEvent({0.7f, "Animator_Internal_Weapon_HitEnd", {}, 0, 0});
    creature.provider->OnAnimationEvent({0.7f, "SomethingElse", {}, 0, 0});
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(ends, 1);
    a->Dispose();
    b->Dispose();

    // Without a provider a hit is silently skipped and a death gives no anchor, so callers of
    // PlayDie must expect null.
    creature.animations->SetAnimatorProvider(nullptr);
    creature.animations->PlayWeaponHit(nullptr, false, nullptr); // no provider: nothing to drive
    EXPECT_EQ(creature.animations->PlayDie(), nullptr);
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing

/*
 * Plays a hit and a walk on the shipped creature controller, to check when the events authored in
 * its clips reach the animation streams. CreatureContent copies the creature data into a temporary
 * folder and opens a content database on it. The test finds the controller there by guid, puts it
 * on a creature's skin and moves time forward by hand, reading the counters just before and just
 * after an event is due.
 */
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/anim/AnimRegistration.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/combat/CombatRegistration.h"
#include "game/combat/creatures/EnemyAnimations.h"
#include "game/combat/creatures/EnemyAnimatorProvider.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

using Interaction::CreatureAnimations;
using Interaction::CreatureAnimatorProvider;
using Interaction::WeaponAttackAnimation;

// Has to match the controller asset in the shipped data; otherwise the lookup finds nothing and
// the test stops at its first assertion.
constexpr const char* kCreatureAnimatorGuid = "444476d7cf9b4cfe9a3b7e3a28e4ec6e";

/// A content folder holding a copy of the shipped creature assets.
struct CreatureContent {
    Tarnvale::Testing::TempDir dir;
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    Engine::SceneManager scenes;
    // Declared last so that it is destroyed first, before the registries, the scene manager and
    // the folder it was built with.
    std::unique_ptr<Engine::ContentDatabase> content;

    CreatureContent() {
        Engine::RegisterAnimTypes(components, assets);
        RegisterCombatTypes(components, assets);
        std::filesystem::create_directories(dir.Path() / "data");
        // The parent folder is created beforehand because copy makes only the last directory. With
        // default options it takes the files directly inside, not those in subfolders.
        std::filesystem::copy(Tarnvale::Testing::SourceDir() / "content" / "data" / "creatures",
                              dir.Path() / "data" / "creatures");
        content = std::make_unique<Engine::ContentDatabase>(dir.Path(), components, assets, scenes);
    }
};

TEST(CreatureContent, TheAuthoredSwipeRaisesTheHitAtThirtyFiveHundredthsAndItsEndAtSevenTenths) {
    CreatureContent folder;
    auto asset = folder.content->FindAsset<Engine::AnimatorControllerAsset>(kCreatureAnimatorGuid);
    ASSERT_NE(asset, nullptr);
    Engine::Scene* scene = folder.scenes.CreateScene("Creatures");
    Engine::GameObject* object = scene->CreateGameObject("Crawler");
    Engine::GameObject* skin = object->CreateChild("Skin");
    auto* animator = skin->AddComponent<Engine::Animator>();
    animator->SetController(asset->Controller());
    auto* provider = skin->AddComponent<EnemyAnimatorProvider>();
    provider->SetAnimator(animator);
    // Both feet get an anchor because the walk further down raises a left and a right step.
    provider->SetAnchors(skin->CreateChild("LeftFoot")->GetTransform(), skin->CreateChild("RightFoot")->GetTransform(),
                         nullptr, nullptr);
    auto* id = object->AddComponent<World::WorldObjectIdProvider>();
    id->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    auto* flow = object->AddComponent<World::WorldObjectFlow>();
    flow->SetIdProvider(id);
    auto* animations = object->AddComponent<EnemyAnimations>();
    animations->SetAnimatorProvider(provider);
    Engine::DiContainer container;
    container.Initialize();
    flow->Init(container);

    int hits = 0, ends = 0, steps = 0;
    auto a = animations->OnWeaponHitAsObservable().Subscribe([&](const Engine::Unit&) { ++hits; });
    auto b = animations->OnWeaponHitEndAsObservable().Subscribe([&](const Engine::Unit&) { ++ends; });
    auto c = animations->OnStepAsObservable().Subscribe([&](const glm::vec3&) { ++steps; });
    // No weapon and no info, so no override replaces the authored clip and its event times apply.
    animations->PlayWeaponHit(nullptr, false, nullptr);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("WeaponHit"));
    // The steps add up to 0.34, 0.36, 0.69 and 0.71 s, which brackets the hit at 0.35 and its end
    // at 0.7 by a hundredth on either side.
    animator->Update(0.34f);
    EXPECT_EQ(hits, 0);
    animator->Update(0.02f);
    EXPECT_EQ(hits, 1);
    animator->Update(0.33f);
    EXPECT_EQ(ends, 0);
    animator->Update(0.02f);
    EXPECT_EQ(ends, 1);
    animator->Update(0.8f);
    EXPECT_EQ(hits, 2) << "the hit loops until another trigger leaves it";
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("WeaponHit"));

    animations->PlayWalk();
    // Enters Walk without spending time, so the 0.7 s that follow run from the clip's start and
    // pass both steps.
    animator->Update(0.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    animator->Update(0.7f);
    EXPECT_EQ(steps, 2) << "the walk steps left at 0.2 s and right at 0.6 s";
    // The lambdas refer to the local counters, so the subscriptions end before those go out of
    // scope.
    for (const auto& d : {a, b, c})
        d->Dispose();
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing

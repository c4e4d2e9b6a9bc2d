/*
 * Checks how an acid blob's view answers damage: the weight of a blend shape, the idle motion, the
 * drip and the splash effects. The fixture's constructor wires health, view and target onto one
 * flow, binds the effect service and runs the blob. Tests hurt it through the target, then read
 * the renderers, the animator or the effects in the scene. The shrink needs the loop stepped in
 * 0.1 s frames, whereas the splashes and the drip are checked straight after the hit.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/targets/WeaponAttackTargetAcidView.h"
#include "game/presentation/FeedbackRegistration.h"
#include "game/presentation/vfx/Vfx.h"
#include "game/presentation/vfx/VfxPool.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "tests/game/combat/weapons/WeaponsFixture.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

/// An acid blob of health 40 with two renderers, an idle animator, a drip that goes once hit and
/// its two splashes ("Damage", "Death") in a pool.
class AcidViewTest : public WeaponsFixture {
protected:
    AcidViewTest() {
        static Engine::ComponentTypeRegistry feedbackComponents;
        static Engine::AssetTypeRegistry feedbackAssets;
        // GoogleTest builds a new fixture for each test, but a static's initialiser runs once per
        // process, so the feedback types are registered a single time, into registries that
        // outlive the fixture.
        static const bool registered = [] {
            RegisterFeedbackTypes(feedbackComponents, feedbackAssets);
            return true;
        }();
        (void)registered;
        Engine::GameObject* templates = root->CreateChild("Templates");
        // The templates carry Vfx components themselves. Under an inactive parent they stay out of
        // Splashes(), which has to be empty for an intact blob.
        templates->SetActive(false);
        auto* pool = root->CreateChild("VfxPool")->AddComponent<Vfx::VfxPool>();
        std::vector<::Tarnvale::Pools::KeyedTemplateBinding<Vfx::VfxId>> bindings;
        for (auto* id : {&damageId, &deathId}) {
            id->SetGuid(Core::Guid::NewGuid());
            id->SetName(id == &damageId ? "Damage" : "Death");
            Engine::GameObject* splash = templates->CreateChild(id->Name());
            auto* vfx = splash->AddComponent<Vfx::Vfx>();
            vfx->SetRoot(splash->AddComponent<Engine::ParticleSystem>());
            // A 60 s effect is still playing when a test looks, so earlier splashes stay in the
            // list beside later ones.
            vfx->SetDuration(60);
            bindings.push_back({*id, splash});
        }
        pool->SetBindings(bindings);
        container->Bind<Vfx::VfxService>().FromInstance(std::make_shared<Vfx::VfxService>(*pool));
        configs->records["AcidBlob"] = nlohmann::json::parse(R"({"Health": 40, "WeaponLevel": 0, "Rewards": []})");
        blob = MakeFlow("AcidBlob", "AcidBlob");
        auto* object = blob->GetGameObject();
        health = object->AddComponent<Health>();
        health->SetConfigIdProvider(ConfigOf(*blob));
        view = object->CreateChild("View")->AddComponent<WeaponAttackTargetAcidView>();
        view->SetConfigIdProvider(ConfigOf(*blob));
        view->SetHealth(health);
        // Three states over 40 health: the splash test expects 35 to keep the first, 20 to reach
        // the second and 0 the last.
        for (int i = 0; i < 3; ++i)
            view->States().push_back(view->GetGameObject()->CreateChild("State" + std::to_string(i)));
        idle = view->GetGameObject()->CreateChild("Idle")->AddComponent<Engine::Animator>();
        for (int i = 0; i < 2; ++i)
            renderers.push_back(view->GetGameObject()->CreateChild("Goo" + std::to_string(i))->AddComponent<Engine::MeshRenderer>());
        drip = view->GetGameObject()->CreateChild("Drip");
        view->DisabledObjects().push_back(drip);
        // 50 is the shrink speed in weight per second. The green of 0.9 is the value Splashes()
        // and the colour test compare with.
        view->SetAcid(idle, renderers, 50, Engine::Color(0.3f, 0.9f, 0.2f, 1));
        view->SetSplashes(damageId, deathId);
        target = object->AddComponent<WeaponAttackTarget>();
        target->SetConfigIdProvider(ConfigOf(*blob));
        target->SetView(view);
        target->SetHealth(health);
        world->AddObject(*blob);
        Run(*blob);
    }
    float Shrink(size_t i) const { return renderers[i]->GetBlendShapeWeight(1); }
    /// The splashes playing, by the name of their effect, each checked for the acid's tint.
    std::vector<std::string> Splashes() const {
        std::vector<std::string> names;
        for (auto* vfx : manager.FindObjectsOfType<Vfx::Vfx>()) {
            const auto* particles = vfx->GetGameObject()->GetComponent<Engine::ParticleSystem>();
            EXPECT_FLOAT_EQ(particles->StartColor().g, 0.9f) << "tinted with the acid";
            // Matching on part of the name leaves room for text around the template's name.
            // Whatever is not a death counts as damage, as the pool holds just these two effects.
            names.push_back(vfx->GetGameObject()->Name().find("Death") != std::string::npos ? "Death" : "Damage");
        }
        return names;
    }

    Vfx::VfxId damageId;
    Vfx::VfxId deathId;

    World::WorldObjectFlow* blob = nullptr;
    Health* health = nullptr;
    WeaponAttackTargetAcidView* view = nullptr;
    WeaponAttackTarget* target = nullptr;
    Engine::Animator* idle = nullptr;
    Engine::GameObject* drip = nullptr;
    std::vector<Engine::MeshRenderer*> renderers;
};

TEST_F(AcidViewTest, AtHalfHealthShapeOneClimbsToFiftyAtFiftyPerSecond) {
    loop.Step(1);
    EXPECT_FLOAT_EQ(Shrink(0), 0) << "an intact blob keeps its shape";
    EXPECT_TRUE(idle->Enabled());
    // Losing 20 of 40 health is half, so the weight heads for 50. The animator and the drip are
    // checked before the loop steps, so both must go off within the hit itself.
    target->HitFromLevel(*blob, 20);
    EXPECT_FALSE(idle->Enabled()) << "the idle motion stops once damaged";
    EXPECT_FALSE(drip->ActiveSelf());
    loop.Step(5);
    EXPECT_NEAR(Shrink(0), 25, 1e-3f) << "half a second at 50 per second";
    EXPECT_NEAR(Shrink(1), 25, 1e-3f) << "every renderer alike";
    // Fifteen frames since the hit would make 75 at this speed, so the weight has to be held at
    // 50.
    loop.Step(10);
    EXPECT_FLOAT_EQ(Shrink(0), 50) << "and stops at the health's share";
    EXPECT_FLOAT_EQ(Shrink(1), 50);
}

TEST_F(AcidViewTest, ANewHitGoesOnFromTheWeightReached) {
    target->HitFromLevel(*blob, 10); // toward 25
    loop.Step(2);
    EXPECT_NEAR(Shrink(0), 10, 1e-3f);
    // The weight stands at 10 here. Two more frames add 10 and give 20; a second shrink running
    // beside the first would give 30.
    target->HitFromLevel(*blob, 10); // toward 50
    loop.Step(2);
    EXPECT_NEAR(Shrink(0), 20, 1e-3f) << "one shrink at a time, never faster";
    loop.Step(10);
    EXPECT_FLOAT_EQ(Shrink(0), 50);
}

TEST_F(AcidViewTest, ADestroyedBlobHidesItsIdleAndLendsItsColourAndMaterial) {
    auto material = std::make_shared<Engine::Material>();
    renderers[0]->SetSharedMaterial(material);
    EXPECT_EQ(view->AcidMaterial(), material);
    EXPECT_FLOAT_EQ(view->AcidColor().g, 0.9f);
    // At 0 health the idle's whole object goes inactive, where the half-health hit disabled just
    // its animator.
    target->HitFromLevel(*blob, 40);
    loop.Step(1);
    EXPECT_FALSE(idle->GetGameObject()->ActiveSelf());
}

TEST_F(AcidViewTest, EveryStateSplashesWhileAliveAndTheDeathSplashesAtZero) {
    EXPECT_TRUE(Splashes().empty()) << "an intact blob announces no state";
    target->HitFromLevel(*blob, 5);
    EXPECT_TRUE(Splashes().empty()) << "35 of 40 keeps the first state";
    target->HitFromLevel(*blob, 15);
    EXPECT_EQ(Splashes(), std::vector<std::string>{"Damage"}) << "the half-way state";
    target->HitFromLevel(*blob, 20);
    auto names = Splashes();
    // Sorted, so that the order in which the scene search returns the two splashes does not
    // matter.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Damage", "Death"})) << "the last state at 0 health";
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing

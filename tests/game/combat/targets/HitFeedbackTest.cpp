/*
 * Checks what a hit on a target shows: the effects played, and the health bar's opening, fill and
 * closing. The constructor sets up the popup stage, the effect pool and the Axe; MakeVictim()
 * builds targets and Hit() strikes them. Effects() and Shown() read the outcome from the scene and
 * the view. Effects are checked right after the blow, while the bar's timing needs Seconds() to
 * step the loop.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/weapons/MeleeWeaponAttack.h"
#include "game/presentation/FeedbackRegistration.h"
#include "game/presentation/vfx/Vfx.h"
#include "game/presentation/vfx/VfxPool.h"
#include "game/presentation/vfx/VfxService.h"
#include "tests/game/combat/HealthPopupStage.h"
#include "tests/game/combat/weapons/WeaponsFixture.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

/// The Axe (a melee sector of the Blade) against targets built by code, with the level's world
/// popups and three effects in a pool: the Axe's "Hit" and "WorldHit" and a target's "Death".
/// The stage's tweens run on the fixture's loop (0.1 s frames).
class HitFeedbackTest : public WeaponsFixture {
protected:
    HitFeedbackTest() {
        static Engine::ComponentTypeRegistry feedbackComponents;
        static Engine::AssetTypeRegistry feedbackAssets;
        // The static initialiser registers the types once per process, however many fixtures are
        // built.
        static const bool registered = [] {
            RegisterFeedbackTypes(feedbackComponents, feedbackAssets);
            return true;
        }();
        (void)registered;
        stage = std::make_unique<HealthPopupStage>(*root, *container);
        HealthPopupStage::Tweens().Attach(loop.Loop());
        Engine::GameObject* templates = root->CreateChild("Templates");
        templates->SetActive(false);
        auto* pool = root->CreateChild("VfxPool")->AddComponent<Vfx::VfxPool>();
        std::vector<::Tarnvale::Pools::KeyedTemplateBinding<Vfx::VfxId>> bindings;
        for (auto* id : {&hitId, &worldHitId, &deathId}) {
            id->SetGuid(Core::Guid::NewGuid());
            id->SetName(id == &hitId ? "Hit" : id == &worldHitId ? "WorldHit" : "Death");
            Engine::GameObject* effect = templates->CreateChild(id->Name());
            auto* vfx = effect->AddComponent<Vfx::Vfx>();
            vfx->SetRoot(effect->AddComponent<Engine::ParticleSystem>());
            vfx->SetDuration(60);
            bindings.push_back({*id, effect});
        }
        pool->SetBindings(bindings);
        container->Bind<Vfx::VfxService>().FromInstance(std::make_shared<Vfx::VfxService>(*pool));
        axe = MakeMeleeAxe<MeleeWeaponAttack>();
        axe->SetHitVfx(hitId, worldHitId);
    }
    // The tweens are reached through a static call and were attached to the fixture's loop, so
    // they are detached here, before the base class is torn down.
    ~HitFeedbackTest() override { HealthPopupStage::Tweens().Detach(); }

    /// A target of 100 health (Axe hits take 10) with five states and the death effect.
    Target MakeVictim(bool isWorldObject, float shield = 0) {
        // The number keeps several victims of one test apart. The last argument leaves the target
        // unrun, so that its kind, death effect and maximum shield are set before it starts.
        auto made = MakeTarget("Victim" + std::to_string(++victims), 100, 0, "[]", 5, false);
        made.view->SetIsWorldObject(isWorldObject);
        made.view->SetDeathVfxId(deathId);
        made.health->SetMaxShield(shield);
        Run(*made.flow);
        // Set after the run, so that the target begins with a full shield whatever the run left
        // there.
        made.health->ShieldProp().SetValue(shield);
        return made;
    }
    // The multiplier scales the Axe's 10 damage: 1 takes 10, 3 takes 30 and 10 takes the full 100.
    void Hit(Target& target, int multiplier = 1) { target.target->Hit(*weapon.flow, 0, true, multiplier, glm::vec3(0)); }
    /// The effects playing, by name, in play order.
    std::vector<std::string> Effects() const {
        std::vector<std::string> names;
        // "WorldHit" contains "Hit", so it is tried first and the break prevents a second match;
        // in the other order a world hit would be listed as "Hit". Inactive effects are skipped.
        for (auto* vfx : manager.FindObjectsOfType<Vfx::Vfx>())
            if (vfx->GetGameObject()->ActiveInHierarchy())
                for (const char* name : {"WorldHit", "Hit", "Death"})
                    if (vfx->GetGameObject()->Name().find(name) != std::string::npos) {
                        names.push_back(name);
                        break;
                    }
        // The list comes out in alphabetical order, so the expected lists in EffectCase must be
        // written that way too: "Death" before "WorldHit".
        std::sort(names.begin(), names.end());
        return names;
    }
    // A null presenter counts as not shown, so a test can ask before the first hit.
    static bool Shown(const Target& target) {
        auto* popup = target.view->HealthPopupScreenPresenter();
        return popup && popup->IsRunning() && popup->Screen()->GetGameObject()->ActiveInHierarchy();
    }
    // Adding a half rounds to the nearest 0.1 s frame: 0.7 s gives 7 steps even if the float
    // product lands just under 7.
    void Seconds(float seconds) { loop.Step(static_cast<int>(seconds * 10 + 0.5f)); }

    std::unique_ptr<HealthPopupStage> stage;
    Vfx::VfxId hitId;
    Vfx::VfxId worldHitId;
    Vfx::VfxId deathId;
    MeleeWeaponAttack* axe = nullptr;
    int victims = 0;
};

// One hit on a fresh victim and the effects it must leave playing, in the sorted order of
// Effects().
struct EffectCase {
    std::string name;
    bool isWorldObject;
    int multiplier;
    std::vector<std::string> effects;
};

class HitEffects : public HitFeedbackTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(HitEffects, AHitPlaysTheWeaponsEffectForItsKindOfTargetAndABreakingOneTheDeathEffect) {
    const auto& c = GetParam();
    auto victim = MakeVictim(c.isWorldObject);
    EXPECT_TRUE(Effects().empty()) << "the start-up state plays nothing";
    Hit(victim, c.multiplier);
    EXPECT_EQ(Effects(), c.effects);
}

// Against 100 health, a multiplier of 1 leaves 90, while 10 leaves 0 and adds the death effect. A
// multiplier of 3 leaves 70, enough to change the state, yet the hit's own effect stays the only
// one.
INSTANTIATE_TEST_SUITE_P(Kinds, HitEffects,
                         ::testing::Values(EffectCase{"creature", false, 1, {"Hit"}},
                                           EffectCase{"world_object", true, 1, {"WorldHit"}},
                                           EffectCase{"breaking_blow", true, 10, {"Death", "WorldHit"}},
                                           EffectCase{"state_change_short_of_breaking", true, 3, {"WorldHit"}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(HitFeedbackTest, TheBarShowsTheHealthAfterAHitAndClosesTwoSecondsAfterTheLastOne) {
    auto victim = MakeVictim(false);
    EXPECT_FALSE(Shown(victim));
    Hit(victim);
    ASSERT_TRUE(Shown(victim));
    EXPECT_FLOAT_EQ(HealthPopupStage::Fill(*victim.view->HealthPopupScreenPresenter()), 0.9f);
    Seconds(1.5f);
    Hit(victim);
    EXPECT_FLOAT_EQ(HealthPopupStage::Fill(*victim.view->HealthPopupScreenPresenter()), 0.8f);
    // This is 3 s after the first hit, past its two seconds, but 1.5 s after the second. The next
    // 0.7 s makes 2.2 s and brings the close.
    Seconds(1.5f);
    EXPECT_TRUE(Shown(victim)) << "the second hit started the wait again";
    Seconds(0.7f);
    EXPECT_FALSE(Shown(victim));
    Hit(victim);
    EXPECT_TRUE(Shown(victim)) << "a later hit opens a new bar";
}

TEST_F(HitFeedbackTest, ARefusedHitAfterADamagingOneKeepsTheBarUntilALaterHitsTimeEnds) {
    // Beyond the Axe's level: only a level hazard, which knows no gate, damages it.
    auto gate = MakeTarget("Gate", 100, 3);
    gate.target->HitFromLevel(*gate.flow, 10);
    ASSERT_TRUE(Shown(gate));
    Hit(gate);
    EXPECT_FLOAT_EQ(gate.health->HealthProp().Value(), 90) << "refused";
    Seconds(3);
    EXPECT_TRUE(Shown(gate)) << "the refusal cut the timer and started none";
    gate.target->HitFromLevel(*gate.flow, 10);
    Seconds(2.2f);
    EXPECT_FALSE(Shown(gate));
}

TEST_F(HitFeedbackTest, AShieldedTargetKeepsItsBarUntilTheShieldIsGoneThenTheUsualTime) {
    auto victim = MakeVictim(false, 50);
    Hit(victim);
    ASSERT_TRUE(Shown(victim));
    // The shield takes the blow: 50 less 10 leaves 40, a fill of 0.8.
    EXPECT_FLOAT_EQ(HealthPopupStage::ShieldFill(*victim.view->HealthPopupScreenPresenter()), 0.8f);
    Seconds(5);
    EXPECT_TRUE(Shown(victim)) << "40 shield left";
    // Emptying the shield without a hit is enough to start the two-second wait: the bar is open at
    // 1.5 s and closed at 2.2 s.
    victim.health->ShieldProp().SetValue(0);
    Seconds(1.5f);
    EXPECT_TRUE(Shown(victim));
    Seconds(0.7f);
    EXPECT_FALSE(Shown(victim));
}

TEST_F(HitFeedbackTest, ABreakingBlowClosesTheBarAtOnceAndTheClearClosesAKeptOne) {
    auto victim = MakeVictim(true);
    Hit(victim, 10);
    EXPECT_FALSE(Shown(victim)) << "dead: no bar";

    auto owner = MakeVictim(false);
    owner.view->ShowHealthPopup(true);
    ASSERT_TRUE(Shown(owner));
    Hit(owner);
    Seconds(5);
    EXPECT_TRUE(Shown(owner)) << "a kept bar outlasts the hit's time";
    // Five seconds did not close the bar asked for with ShowHealthPopup(true); leaving the world
    // does.
    world->RemoveObject(*owner.flow);
    EXPECT_FALSE(Shown(owner));
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing

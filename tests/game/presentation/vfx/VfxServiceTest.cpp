/*
 * Runs pooled effects and the damage flash on hand-stepped loops, so times are counted in frames
 * and not in real seconds. The first fixture builds a scene, a pool over two templates and a
 * service; its tests play an effect, step the loop and then check where the instance sits in the
 * hierarchy. The second fixture plays a flash and reads the weight of a post-process volume after
 * a number of frames. Both make their own TweenManager current, attach it to their loop and put
 * the previous one back on teardown, so tweens do not pass from one test to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoopSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/presentation/vfx/DamagePostProcessingEffect.h"
#include "game/presentation/vfx/PostProcessingEffectsService.h"
#include "game/presentation/vfx/Vfx.h"
#include "game/presentation/vfx/VfxPool.h"
#include "game/presentation/vfx/VfxService.h"
#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "game/presentation/FeedbackRegistration.h"
#include "tests/support/LoopStepper.h"

namespace Tarnvale::Gameplay::Vfx {
namespace {

VfxId NewVfxId(const std::string& name) {
    VfxId id;
    id.SetGuid(Core::Guid::NewGuid());
    id.SetName(name);
    return id;
}

/// Registers the effect types once, so copies of code-built templates remap their references.
void EnsureTypesRegistered() {
    // Function statics are set up on the first call and outlive the fixtures, so later tests find
    // the types registered and do not register them again.
    static Engine::ComponentTypeRegistry components;
    static Engine::AssetTypeRegistry assets;
    static const bool done = [] {
        RegisterFeedbackTypes(components, assets);
        return true;
    }();
    (void)done;
}

/// A level scene with a VfxPool over two effect templates (HitSparks, 0.5 s, white, with a
/// child system; and Broken, with no Vfx), on a loop of 0.1 s frames.
class VfxServiceTest : public ::testing::Test {
protected:
    VfxServiceTest() : _sceneLoop(_loop.Loop(), _scenes), _scene(_scenes.CreateScene("Level")) {
        EnsureTypesRegistered();
        // SetCurrent returns the manager it replaces, which the destructor needs in order to put
        // it back.
        _previousTweens = Engine::TweenManager::SetCurrent(&_tweens);
        _tweens.Attach(_loop.Loop());
        Engine::GameObject* sparks = _scene->CreateGameObject("HitSparks");
        sparks->SetActive(false);
        auto* root = sparks->AddComponent<Engine::ParticleSystem>();
        root->SetStartColor(Engine::Color::White());
        // Yellow differs from the root's white, so the tint test can tell that each system gets
        // its own colour back and not a shared one.
        sparks->CreateChild("Glow")->AddComponent<Engine::ParticleSystem>()->SetStartColor({1.0f, 1.0f, 0.0f, 1.0f});
        auto* vfx = sparks->AddComponent<Vfx>();
        vfx->SetRoot(root);
        vfx->SetDuration(0.5f);
        Engine::GameObject* broken = _scene->CreateGameObject("Broken");
        broken->SetActive(false);
        // A particle system without a Vfx component: the pool can hold this template, but Play has
        // to refuse it.
        broken->AddComponent<Engine::ParticleSystem>();

        _poolsObject = _scene->CreateGameObject("Pools");
        Engine::GameObject* poolObject = _poolsObject->CreateChild("Vfx");
        // The pool is added and bound while its object is inactive, so the bindings are in place
        // before it is switched on.
        poolObject->SetActive(false);
        _pool = poolObject->AddComponent<VfxPool>();
        _pool->SetBindings({{sparksId, sparks}, {brokenId, broken}});
        poolObject->SetActive(true);
        _service = std::make_unique<VfxService>(*_pool);
    }
    ~VfxServiceTest() override {
        // The service goes while the pool and the tween manager still exist, and the previous
        // manager becomes current again before _tweens is destroyed, so no pointer to a dead
        // manager is left as current.
        _service.reset();
        _tweens.Detach();
        Engine::TweenManager::SetCurrent(_previousTweens);
    }

    /// Plays sparks at the origin once, through the task form or the tween form.
    void PlayOnce(bool withTask) {
        if (withTask) {
            // Forget drops the task; the play then ends through the loop steps of the test, as the
            // tween form does.
            _service->PlayOnceAsync(sparksId, {0, 0, 0}, glm::quat(1, 0, 0, 0)).Forget();
        } else {
            _service->PlayOnce(sparksId, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        }
    }

    /// True when `object` waits in the pool.
    bool Pooled(Engine::GameObject* object) const {
        // Both conditions are needed: a playing instance can also sit beneath the pool objects,
        // and one that is merely switched off might still hang under another parent.
        return !object->ActiveSelf() && object->GetTransform()->Parent() == _pool->GetTransform();
    }

    VfxId sparksId = NewVfxId("HitSparks");
    VfxId brokenId = NewVfxId("Broken");
    // Declaration order is construction order: _sceneLoop takes _loop and _scenes, and _scene
    // comes from _scenes, so those two must stay above them.
    Testing::LoopStepper _loop;
    Engine::TweenManager _tweens;
    Engine::TweenManager* _previousTweens = nullptr;
    Engine::SceneManager _scenes;
    Engine::SceneLoopSystem _sceneLoop;
    Engine::Scene* _scene;
    Engine::GameObject* _poolsObject = nullptr;
    VfxPool* _pool = nullptr;
    std::unique_ptr<VfxService> _service;
};

TEST_F(VfxServiceTest, PlayPlacesAndStartsAnInstanceThatStopGivesBack) {
    Engine::GameObject* object = _service->Play(sparksId, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->ActiveInHierarchy());
    EXPECT_EQ(object->GetTransform()->Position(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(object->GetComponent<Vfx>()->Root()->IsPlaying());
    _service->Stop(sparksId, object);
    EXPECT_TRUE(Pooled(object));
    EXPECT_NO_THROW(_service->Stop(sparksId, nullptr)) << "an empty object does nothing";
}

// Both forms of a play-once (the task and the tween) behave alike.
TEST_F(VfxServiceTest, APlayOnceIsBackInThePoolAfterItsDurationNotBefore) {
    for (const bool withTask : {true, false}) {
        SCOPED_TRACE(withTask ? "task" : "tween");
        PlayOnce(withTask);
        // Passing false leaves out inactive objects, so waiting instances are not listed. The
        // second pass again finds exactly one, because the first pass ended with its instance back
        // in the pool.
        const auto out = _scene->Find("Pools")->GetComponentsInChildren<Vfx>(false);
        ASSERT_EQ(out.size(), 1u);
        Engine::GameObject* played = out[0]->GetGameObject();
        // Four frames of 0.1 s make 0.4 s, short of the 0.5 s duration; the fifth frame reaches
        // it.
        _loop.Step(4);
        EXPECT_FALSE(Pooled(played)) << "0.4 s in";
        _loop.Step(1);
        EXPECT_TRUE(Pooled(played)) << "0.5 s in";
    }
}

TEST_F(VfxServiceTest, APausedGameKeepsAPlayOnceOut) {
    for (const bool withTask : {true, false}) {
        SCOPED_TRACE(withTask ? "task" : "tween");
        PlayOnce(withTask);
        Engine::GameObject* played = _scene->Find("Pools")->GetComponentsInChildren<Vfx>(false).at(0)->GetGameObject();
        // Twenty frames would be 2 s, four times the duration, but at scale 0 they add no game
        // time. Five frames at scale 1 then bring the 0.5 s that ends the play.
        _loop->SetTimeScale(0.0f);
        _loop.Step(20);
        EXPECT_FALSE(Pooled(played));
        _loop->SetTimeScale(1.0f);
        _loop.Step(5);
        EXPECT_TRUE(Pooled(played));
    }
}

TEST_F(VfxServiceTest, AnAnchoredPlayOnceWithoutATaskPlaysAtOnceWhereTheAnchorStands) {
    Engine::GameObject* anchor = _scene->CreateGameObject("Anchor");
    anchor->GetTransform()->SetPosition({5, 0, 5});
    _service->PlayOnce(sparksId, *anchor->GetTransform());
    // The instance is looked for beneath Pools and not under the anchor: the anchor lends its
    // position and does not become the parent.
    const auto out = _scene->Find("Pools")->GetComponentsInChildren<Vfx>(false);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->GetTransform()->Position(), glm::vec3(5, 0, 5));
    _loop.Step(5);
    EXPECT_TRUE(Pooled(out[0]->GetGameObject()));
}

TEST_F(VfxServiceTest, AnAnchoredPlayWaitsItsDelayAndFollowsTheParent) {
    Engine::GameObject* anchor = _scene->CreateGameObject("Anchor");
    Engine::GameObject* parent = _scene->CreateGameObject("Parent");
    anchor->GetTransform()->SetPosition({5, 0, 5});
    _service->PlayOnceAsync(sparksId, anchor->GetTransform(), parent->GetTransform(), 0.3f).Forget();
    // Two frames make 0.2 s of the 0.3 s delay, so nothing may be out yet.
    _loop.Step(2);
    EXPECT_TRUE(_scene->Find("Pools")->GetComponentsInChildren<Vfx>(false).empty()) << "nothing before the delay";
    // Moving the anchor during the wait shows when its position is read: (5, 0, 5) would mean at
    // the call, (6, 0, 6) means at the end of the delay.
    anchor->GetTransform()->SetPosition({6, 0, 6});
    _loop.Step(1);
    auto played = parent->GetComponentsInChildren<Vfx>(false);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0]->GetTransform()->Position(), glm::vec3(6, 0, 6)) << "where the anchor stands then";
    // The 0.5 s count from the start of the effect and not from the call, so the whole run takes
    // 0.3 + 0.5 = 0.8 s. Being pooled also means that the instance has left the parent given to
    // it.
    _loop.Step(5);
    EXPECT_TRUE(Pooled(played[0]->GetGameObject()));
}

TEST_F(VfxServiceTest, ATintedPlayGivesTheInstanceItsColoursBackInThePool) {
    const Engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    _service->PlayOnceAsyncWithColor(sparksId, {0, 0, 0}, glm::quat(1, 0, 0, 0), red).Forget();
    Vfx* tinted = _scene->Find("Pools")->GetComponentsInChildren<Vfx>(false).at(0);
    // The root system and the child's are both in this list; back() takes the child's, as the
    // yellow check at the end confirms.
    Engine::ParticleSystem* glow = tinted->GetGameObject()->GetComponentsInChildren<Engine::ParticleSystem>(true).back();
    EXPECT_EQ(tinted->Root()->StartColor(), red);
    EXPECT_EQ(glow->StartColor(), red);
    _loop.Step(5);
    // This play passes no colour, so what the instance shows now is what the tinted play left
    // behind. The pointers tinted and glow still hold because the instance is reused.
    Engine::GameObject* again = _service->Play(sparksId, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_EQ(again, tinted->GetGameObject()) << "the pool hands out the same instance";
    EXPECT_EQ(tinted->Root()->StartColor(), Engine::Color::White());
    EXPECT_EQ(glow->StartColor(), (Engine::Color{1.0f, 1.0f, 0.0f, 1.0f}));
}

TEST_F(VfxServiceTest, APlayOnceStillWaitingWhenTheLevelEndsGivesNothingBack) {
    PlayOnce(true);
    PlayOnce(false);
    // Both plays are 0.2 s in and have 0.3 s left. The ten frames after the pool is destroyed go
    // well past that, so a wait that outlived Dispose would come due within the test.
    _loop.Step(2);
    // The level switch: the scope disposes the service, then the scene and its pool go.
    _service->Dispose();
    // The tween form's wait is looked up with the service as its target, so this asks about the
    // waits of this service alone.
    EXPECT_FALSE(_tweens.IsTweening(_service.get())) << "the tween form's wait ended too";
    Engine::GameObject::Destroy(_poolsObject);
    _loop.Step(10);
    SUCCEED() << "no push into the destroyed pool (the sanitizer build watches)";
}

TEST_F(VfxServiceTest, BadPlaysNameTheObjectAndTheId) {
    try {
        _service->Play(brokenId, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        // Reached only if Play returns without throwing. The exception is caught by hand, and not
        // with EXPECT_THROW, so that its message can be compared.
        FAIL();
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_EQ(std::string(e.what()), "No vfx component on Broken with id " + brokenId.ToString())
            << e.what();
    }
    // An id with no binding fails with another exception type than a bound template that lacks its
    // component.
    EXPECT_THROW(_service->Play(NewVfxId("Unknown"), {0, 0, 0}, glm::quat(1, 0, 0, 0)), Engine::KeyNotFoundException);
}

// ---- The damage flash, on a loop of 0.01 s frames.

class DamageFlashTest : public ::testing::Test {
protected:
    // With 0.01 s frames the 0.1 s rise takes ten steps, fine enough to stop in the middle of a
    // rise or a fall.
    DamageFlashTest() : _loop(0.01f), _sceneLoop(_loop.Loop(), _scenes), _scene(_scenes.CreateScene("Level")) {
        _previousTweens = Engine::TweenManager::SetCurrent(&_tweens);
        _tweens.Attach(_loop.Loop());
        Engine::GameObject* object = _scene->CreateGameObject("DamageVolume");
        _volume = object->AddComponent<Engine::PostProcessVolume>();
        _volume->SetWeight(0.0f);
        _flash = object->AddComponent<DamagePostProcessingEffect>();
        _flash->SetVolume(_volume);
        _service = std::make_unique<PostProcessingEffectsService>(PostProcessingEffectsServiceArgs{_flash});
    }
    ~DamageFlashTest() override {
        _tweens.Detach();
        Engine::TweenManager::SetCurrent(_previousTweens);
    }

    Testing::LoopStepper _loop;
    Engine::TweenManager _tweens;
    Engine::TweenManager* _previousTweens = nullptr;
    Engine::SceneManager _scenes;
    Engine::SceneLoopSystem _sceneLoop;
    Engine::Scene* _scene;
    Engine::PostProcessVolume* _volume = nullptr;
    DamagePostProcessingEffect* _flash = nullptr;
    std::unique_ptr<PostProcessingEffectsService> _service;
};

TEST_F(DamageFlashTest, AFlashRisesToFullWeightAndFallsBackToNone) {
    _service->PlayDamage();
    _loop.Step(10);
    EXPECT_NEAR(_volume->Weight(), 1.0f, 1e-4f);
    // The fall takes 0.1 s as well, ten frames; the eleventh leaves room for the change from rise
    // to fall.
    _loop.Step(11);
    EXPECT_NEAR(_volume->Weight(), 0.0f, 1e-4f);
    EXPECT_FALSE(_flash->IsRising());
    EXPECT_FALSE(_flash->IsFalling());
}

TEST_F(DamageFlashTest, ASecondFlashDuringTheRiseIsIgnored) {
    _service->PlayDamage();
    _loop.Step(5);
    const float halfway = _volume->Weight();
    _service->PlayDamage();
    // Five frames before the second call and five after it make up the 0.1 s of the first rise.
    _loop.Step(5);
    EXPECT_GT(halfway, 0.3f);
    EXPECT_NEAR(_volume->Weight(), 1.0f, 1e-4f) << "the first rise ends at its own time";
}

TEST_F(DamageFlashTest, AHitDuringTheFallRisesFromTheWeightReached) {
    _service->PlayDamage();
    _loop.Step(14);  // 0.1 s up, 0.04 s down
    // Ten frames up reach 1, and four frames down at 0.1 each leave 1 - 0.4 = 0.6. The test stops
    // here if that fails, since the checks below build on this weight.
    ASSERT_NEAR(_volume->Weight(), 0.6f, 0.02f);
    _service->PlayDamage();
    EXPECT_TRUE(_flash->IsRising()) << "the fall stopped and a rise began";
    _loop.Step(3);
    EXPECT_LT(_volume->Weight(), 1.0f);
    EXPECT_GT(_volume->Weight(), 0.6f);
    // The count starts at 3 for the frames already stepped, and the cap of 20 ends the loop if the
    // weight never arrives. Four frames are expected and one more is allowed; a full-length rise
    // would need ten.
    int frames = 3;
    while (_volume->Weight() < 0.999f && frames < 20) {
        _loop.Step();
        ++frames;
    }
    EXPECT_LE(frames, 5) << "a rise of 0.1 x (1 - 0.6) = 0.04 s, not a full 0.1 s";
}

TEST_F(DamageFlashTest, AtFullWeightThereIsNoRiseAndTheFallStartsAtOnce) {
    _volume->SetWeight(1.0f);
    // The rise lasts 0.1 x (1 - weight), which is 0 at weight 1, so the fall is already under way
    // when the call returns, before any frame is stepped. Five frames later half of it is done.
    _service->PlayDamage();
    EXPECT_FALSE(_flash->IsRising());
    EXPECT_TRUE(_flash->IsFalling());
    _loop.Step(5);
    EXPECT_NEAR(_volume->Weight(), 0.5f, 0.02f);
}

TEST(PostProcessingEffectsServiceTest, WithoutAFlashPlayDamageDoesNothing) {
    // The empty braces leave the flash pointer null, and the service has to accept that.
    PostProcessingEffectsService service(PostProcessingEffectsServiceArgs{});
    EXPECT_NO_THROW(service.PlayDamage());
}

} // namespace
} // namespace Tarnvale::Gameplay::Vfx

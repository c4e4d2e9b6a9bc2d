/*
 * Checks that a VfxTutorialTask draws a particle towards an end position in the last part of its
 * life, and leaves it alone earlier or when the effect is stopped. The fixture emits one particle
 * and writes its position and age by hand, then each loop step lets the task move it. The age
 * stays as written between steps, so repeated pulls use the same share.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/vec3.hpp>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneLoopSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/interaction/visuals/VfxTutorialTask.h"
#include "tests/support/LoopStepper.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Interaction::VfxTutorialTask;

const glm::vec3 kStart(0.0f, 0.0f, 0.0f);
const glm::vec3 kEnd(10.0f, 4.0f, -6.0f);

/// An effect with one particle held still (nothing simulates it), pulled towards kEnd after
/// each frame's updates.
struct PullFixture {
    // Members are built in this order and the initializers use the ones above them, so reordering
    // them could read members that are not built yet.
    LoopStepper loop;
    Engine::SceneManager scenes;
    Engine::SceneLoopSystem sceneLoop{loop.Loop(), scenes};
    Engine::Scene* scene = scenes.CreateScene("Effects");
    Engine::GameObject* object = scene->CreateGameObject("Vfx");
    Engine::ParticleSystem* particles = object->AddComponent<Engine::ParticleSystem>();
    VfxTutorialTask* task = object->AddComponent<VfxTutorialTask>();

    PullFixture(float remaining, Engine::Ease yEase) {
        // With no emission by rate, the particle from Emit is the only one and can be read at
        // index 0.
        particles->SetEmissionRate(0.0f);
        particles->Play();
        particles->Emit(1);
        Engine::Particle& particle = particles->LiveParticles()[0];
        particle.position = kStart;
        particle.lifetime = 3.0f;
        particle.age = 3.0f - remaining;
        task->SetRoot(particles);
        task->SetEases(Engine::Ease::Linear, yEase);
        task->SetEndPosition(kEnd);
    }
    glm::vec3 Position() const { return particles->GetParticle(0).position; }
};

struct PullCase {
    const char* name;
    float remaining;
    Engine::Ease yEase;
    int frames;
    float xzShare; // of the way from kStart to kEnd
    float yShare;
};

class VfxPullTest : public ::testing::TestWithParam<PullCase> {};

TEST_P(VfxPullTest, PullsByTheEasedShareOfTheLifeLeft) {
    const PullCase& c = GetParam();
    PullFixture f(c.remaining, c.yEase);
    f.loop.Step(c.frames);
    const glm::vec3 p = f.Position();
    // kStart is the origin, so kEnd times the share is the expected position. With 0.2 left the
    // pull is 1 - (0.2 + 0.3) = 0.5; a second frame takes half of the rest, giving 0.75.
    EXPECT_NEAR(p.x, kEnd.x * c.xzShare, 1e-4f);
    EXPECT_NEAR(p.z, kEnd.z * c.xzShare, 1e-4f);
    EXPECT_NEAR(p.y, kEnd.y * c.yShare, 1e-4f);
}

// With the default out delay 0.3: p = 1 - clamp01(left + 0.3).
INSTANTIATE_TEST_SUITE_P(
    Vfx, VfxPullTest,
    ::testing::Values(PullCase{"TwoSecondsLeftIsNotMoved", 2.0f, Engine::Ease::Linear, 3, 0.0f, 0.0f},
                      PullCase{"SevenTenthsLeftIsNotMovedYet", 0.7f, Engine::Ease::Linear, 1, 0.0f, 0.0f},
                      PullCase{"TwoTenthsLeftMovesHalfway", 0.2f, Engine::Ease::Linear, 1, 0.5f, 0.5f},
                      PullCase{"ThePullAddsUpOverFrames", 0.2f, Engine::Ease::Linear, 2, 0.75f, 0.75f},
                      PullCase{"EachAxisGroupHasItsEase", 0.2f, Engine::Ease::InQuad, 1, 0.5f, 0.25f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VfxTutorialTask, AStoppedEffectIsNotPulled) {
    PullFixture f(0.2f, Engine::Ease::Linear);
    f.particles->Stop();
    f.loop.Step();
    // A playing effect with 0.2 left would have moved halfway by now.
    EXPECT_EQ(f.Position(), kStart);
}

} // namespace
} // namespace Tarnvale::Testing

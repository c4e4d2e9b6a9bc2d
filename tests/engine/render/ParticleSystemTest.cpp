/*
 * Drives a ParticleSystem by hand in fixed time steps and checks particle counts, play and stop
 * states, time and motion. ParticleFixture builds an emitter with small round settings and Run
 * advances it by 0.1 s at a time, so the expected counts can be worked out on paper. The tests
 * change a setting or call a control between runs.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;
using Tarnvale::Testing::RenderFixture;

namespace {

/// A system that plays on awake: 10 particles a second, living 0.45 s, 1 s cycles.
struct ParticleFixture : RenderFixture {
    ParticleSystem* system = nullptr;

    ParticleFixture() {
        GameObject* object = Object("Sparks");
        // The object is inactive while the values are set, because activating it starts play and
        // the settings must be in place by then.
        object->SetActive(false);
        system = object->AddComponent<ParticleSystem>();
        system->SetDuration(1.0f);
        system->SetEmissionRate(10.0f);
        system->SetStartLifetime(0.45f);
        object->SetActive(true); // play on awake
    }

    // Simulates in whole steps and never shortens the last one: Run(1.05f) takes 11 steps and so
    // covers 1.1 s. The 1e-4 keeps rounding in t from adding a step, so Run(0.4f) takes 4.
    void Run(float seconds, float step = 0.1f) {
        for (float t = 0; t < seconds - 1e-4f; t += step)
            system->Simulate(step);
    }
};

TEST(ParticleSystem, PlaysOnAwakeAndEmitsAtItsRate) {
    ParticleFixture f;
    EXPECT_TRUE(f.system->IsPlaying());
    f.Run(0.4f);
    EXPECT_EQ(f.system->ParticleCount(), 4);
    EXPECT_NEAR(f.system->Time(), 0.4f, 1e-4f);
}

TEST(ParticleSystem, ParticlesDieAfterTheirLifetime) {
    ParticleFixture f;
    f.Run(2.0f);
    // Only the last half second of emission is alive.
    EXPECT_EQ(f.system->ParticleCount(), 5);
}

TEST(ParticleSystem, BurstsFireAtTheirTimeInEachCycle) {
    ParticleFixture f;
    f.system->SetEmissionRate(0.0f);
    // 0.55 s lies between two steps: the run to 0.5 s stops short of it and the step to 0.6 s
    // crosses it.
    f.system->Bursts().push_back({0.55f, 7});
    f.Run(0.5f);
    EXPECT_EQ(f.system->ParticleCount(), 0);
    f.Run(0.1f);
    EXPECT_EQ(f.system->ParticleCount(), 7);
    f.Run(1.0f);
    EXPECT_EQ(f.system->ParticleCount(), 7); // the first burst died, the second cycle's is alive
}

TEST(ParticleSystem, StopEndsEmissionAndLetsParticlesLiveOut) {
    ParticleFixture f;
    f.Run(0.3f);
    f.system->Stop();
    EXPECT_FALSE(f.system->IsPlaying());
    EXPECT_FALSE(f.system->IsStopped());
    EXPECT_EQ(f.system->ParticleCount(), 3);
    // 0.6 s outlasts the 0.45 s lifetime; the system counts as stopped only once its particles are
    // gone.
    f.Run(0.6f);
    EXPECT_EQ(f.system->ParticleCount(), 0);
    EXPECT_TRUE(f.system->IsStopped());
}

TEST(ParticleSystem, StopAndClearRemovesParticlesAtOnce) {
    ParticleFixture f;
    f.Run(0.3f);
    f.system->Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(f.system->ParticleCount(), 0);
    EXPECT_TRUE(f.system->IsStopped());
}

TEST(ParticleSystem, ANonLoopingSystemPlaysUntilItsLastParticleDies) {
    ParticleFixture f;
    f.system->SetLoop(false);
    // Eleven steps reach 1.1 s, past the 1 s cycle, while particles emitted near its end are still
    // alive.
    f.Run(1.05f);
    EXPECT_FALSE(f.system->IsEmitting());
    EXPECT_TRUE(f.system->IsPlaying());
    f.Run(0.6f);
    EXPECT_FALSE(f.system->IsPlaying());
    EXPECT_EQ(f.system->ParticleCount(), 0);
}

TEST(ParticleSystem, PauseFreezesAndPlayResumes) {
    ParticleFixture f;
    f.Run(0.2f);
    f.system->Pause();
    f.Run(1.0f);
    EXPECT_EQ(f.system->ParticleCount(), 2);
    EXPECT_NEAR(f.system->Time(), 0.2f, 1e-4f);
    f.system->Play();
    f.Run(0.1f);
    EXPECT_EQ(f.system->ParticleCount(), 3);
}

TEST(ParticleSystem, EmissionStopsAtTheParticleLimit) {
    ParticleFixture f;
    f.system->SetMaxParticles(3);
    f.system->Emit(10);
    EXPECT_EQ(f.system->ParticleCount(), 3);
}

TEST(ParticleSystem, ClearKeepsPlaying) {
    ParticleFixture f;
    f.Run(0.3f);
    f.system->Clear();
    EXPECT_EQ(f.system->ParticleCount(), 0);
    EXPECT_TRUE(f.system->IsPlaying());
}

TEST(ParticleSystem, ParticlesFlyUpFromTheObjectAndFallWithGravity) {
    ParticleFixture f;
    f.system->GetTransform()->SetPosition({1, 2, 3});
    f.system->Clear();
    f.system->SetGravity(50.0f);
    f.system->Emit(1);
    EXPECT_EQ(f.system->GetParticle(0).position, glm::vec3(1, 2, 3));
    EXPECT_GT(f.system->GetParticle(0).velocity.y, 0.0f);
    f.system->SetEmissionRate(0.0f);
    // 0.4 s stays under the 0.45 s lifetime, so particle 0 is still there to be read.
    f.Run(0.4f);
    EXPECT_LT(f.system->GetParticle(0).velocity.y, 0.0f);
}

} // namespace

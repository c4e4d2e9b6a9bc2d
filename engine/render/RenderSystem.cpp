/*
 * Steps the render model once per frame through static lists of active objects, which the
 * components themselves keep. The constructor hooks the system into the loop and the loop then
 * calls OnPlayerLoop, which passes both deltas to Update.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/CameraBrain.h"
#include "engine/render/DebugLines.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace Engine {

RenderSystem::RenderSystem(PlayerLoop& loop) : _loop(loop) {
    _loop.AddSystem(PlayerLoopTiming::LastPreLateUpdate, Order, this);
}

// Uses the stored loop reference, so the loop must outlive this object.
RenderSystem::~RenderSystem() { _loop.RemoveSystem(PlayerLoopTiming::LastPreLateUpdate, this); }

void RenderSystem::Update(float deltaTime, float unscaledDeltaTime) {
    // Walk by index: a hook may enable another system while we walk.
    const auto& systems = ParticleSystem::ActiveSystems();
    for (size_t i = 0; i < systems.size(); ++i)
        systems[i]->Simulate(deltaTime);
    const auto& trails = TrailRenderer::ActiveTrails();
    for (size_t i = 0; i < trails.size(); ++i)
        trails[i]->Simulate(deltaTime);
    const auto& brains = CameraBrain::ActiveBrains();
    for (size_t i = 0; i < brains.size(); ++i)
        brains[i]->UpdateBrain(brains[i]->IgnoreTimeScale() ? unscaledDeltaTime : deltaTime);
    // Unscaled time keeps debug lines ageing while the time scale is zero.
    DebugLines::Update(unscaledDeltaTime);
}

void RenderSystem::OnPlayerLoop(PlayerLoop& loop, PlayerLoopTiming timing) {
    (void)timing;
    Update(loop.DeltaTime(), loop.UnscaledDeltaTime());
}

} // namespace Engine

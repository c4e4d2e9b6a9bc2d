/*
 * Links the player loop to the directors: each Update timing passes both frame deltas to every
 * listed director.
 */
#include "engine/timeline/TimelineSystem.h"

#include "engine/timeline/PlayableDirector.h"

namespace Engine {

// The loop is held by reference and used again in the destructor, so it must outlive this system.
TimelineSystem::TimelineSystem(PlayerLoop& loop) : _loop(loop) { _loop.AddSystem(PlayerLoopTiming::Update, Order, this); }
TimelineSystem::~TimelineSystem() { _loop.RemoveSystem(PlayerLoopTiming::Update, this); }

void TimelineSystem::Update(float deltaTime, float unscaledDeltaTime) {
    // By index: a handler may enable or disable directors while we walk.
    const auto& directors = PlayableDirector::ActiveDirectors();
    for (size_t i = 0; i < directors.size(); ++i)
        directors[i]->Tick(deltaTime, unscaledDeltaTime);
}

void TimelineSystem::OnPlayerLoop(PlayerLoop& loop, PlayerLoopTiming timing) {
    (void)timing;
    Update(loop.DeltaTime(), loop.UnscaledDeltaTime());
}

} // namespace Engine

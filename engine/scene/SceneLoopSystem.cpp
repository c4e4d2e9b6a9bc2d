/*
 * Connects the frame loop to a SceneManager: the constructor registers this one system at four
 * timings, and OnPlayerLoop turns each callback into the matching manager tick. The loop and the
 * manager are held by reference and must outlive this object, whose destructor still calls the
 * loop.
 */
#include "engine/scene/SceneLoopSystem.h"

#include "engine/scene/SceneManager.h"

namespace Engine {

SceneLoopSystem::SceneLoopSystem(PlayerLoop& loop, SceneManager& scenes) : _loop(loop), _scenes(scenes) {
    _loop.AddSystem(PlayerLoopTiming::FixedUpdate, PlayerLoopOrder::Scripts, this);
    _loop.AddSystem(PlayerLoopTiming::Update, PlayerLoopOrder::Scripts, this);
    _loop.AddSystem(PlayerLoopTiming::LastPreLateUpdate, PlayerLoopOrder::Scripts, this);
    _loop.AddSystem(PlayerLoopTiming::PostLateUpdate, EndOfFrameOrder, this);
}

SceneLoopSystem::~SceneLoopSystem() {
    // Goes over every timing, so the destructor stays right if the constructor's list of
    // registrations changes.
    for (int t = 0; t < kPlayerLoopTimingCount; ++t)
        _loop.RemoveSystem(static_cast<PlayerLoopTiming>(t), this);
}

void SceneLoopSystem::OnPlayerLoop(PlayerLoop&, PlayerLoopTiming timing) {
    switch (timing) {
    case PlayerLoopTiming::FixedUpdate: _scenes.TickFixedUpdate(); break;
    case PlayerLoopTiming::Update: _scenes.TickUpdate(); break;
    case PlayerLoopTiming::LastPreLateUpdate: _scenes.TickLateUpdate(); break;
    case PlayerLoopTiming::PostLateUpdate: _scenes.TickEndOfFrame(); break;
    }
}

} // namespace Engine

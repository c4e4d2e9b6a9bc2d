/*
 * Measures the ground covered by a walk animation by watching the animator frame by frame. The
 * subscription passes on only frames in the Walk state; the first usable one records the loop
 * number and the start point, and a later one with a higher loop number ends the measurement. The
 * end step places the markers, drops the subscription and logs the distance.
 */
#include "game/interaction/animation/MonitorAnimDistance.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rx/EveryUpdate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace Tarnvale::Gameplay::Interaction {
namespace {

void PlaceMarker(Engine::Scene& scene, const glm::vec3& at) {
    Engine::GameObject* cube = scene.CreateGameObject("WalkDistanceMarker");
    cube->GetTransform()->SetPosition(at);
    cube->AddComponent<Engine::MeshRenderer>()->SetShape(Engine::PrimitiveType::Box);
    // A marker must not trip whatever walks through it.
    cube->AddComponent<Engine::BoxCollider>()->SetEnabled(false);
}

} // namespace

MonitorAnimDistance::MonitorAnimDistance(Engine::Animator* animator, Engine::PlayerLoop* loop)
    : _animator(animator), _loop(loop) {
    // Rejected here because the frame callbacks use the animator without a check.
    if (!_animator)
        throw Engine::ArgumentNullException("animator");
}

// The subscribed callbacks capture this object, so the subscription has to end with it.
MonitorAnimDistance::~MonitorAnimDistance() { Dispose(); }

void MonitorAnimDistance::StartMonitoringAnimationLoop() {
    // Ends a measurement still under way, so two subscriptions never feed the same fields.
    Dispose();
    _animationLoopSubscription = Engine::EveryUpdate(_loop)
                                     .Where([this](std::int64_t) {
                                         return _animator->GetCurrentAnimatorStateInfo(0).IsName("Walk");
                                     })
                                     .Subscribe([this](std::int64_t) { OnFrame(); });
}

void MonitorAnimDistance::OnFrame() {
    const float normalizedTime = _animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    if (normalizedTime < 0.01f)
        return;
    // The whole part of the normalized time counts finished loops: 0.02 gives loop 0 and sets the
    // start, 0.97 is still loop 0, and 1.01 gives loop 1, which closes the measurement.
    const float loop = std::floor(normalizedTime);
    if (_firstPass) {
        _lastLoop = loop;
        _firstPass = false;
        _startPoint = _animator->GetTransform()->Position();
    } else if (loop > _lastLoop) {
        _lastLoop = loop;
        OnAnimationLoop();
        _startPoint = _animator->GetTransform()->Position();
    }
}

void MonitorAnimDistance::OnAnimationLoop() {
    const glm::vec3 end = _animator->GetTransform()->Position();
    Engine::Scene* scene = _animator->GetGameObject()->GetScene();
    // Without a scene the markers are skipped, but the distance is still stored and logged.
    if (scene) {
        PlaceMarker(*scene, _startPoint);
        PlaceMarker(*scene, end);
    }
    Dispose();
    _lastDistance = glm::distance(_startPoint, end);
    Engine::Log::Info("#walk distance: {}", *_lastDistance);
}

void MonitorAnimDistance::Dispose() {
    if (auto subscription = std::move(_animationLoopSubscription))
        subscription->Dispose();
}

} // namespace Tarnvale::Gameplay::Interaction

/*
 * Places an edge-of-screen marker for a target. Init stores the target, camera and screen size;
 * UpdateIndicator then projects the target each call, hides the marker when it is not needed, and
 * otherwise runs a line from the screen centre towards the target until it meets an inset
 * rectangle. The target and camera are watched through handles, so destroying either hides the
 * marker.
 */
#include "game/presentation/indicators/OffscreenIndicator.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/reflect/FieldList.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

namespace Tarnvale::Gameplay::Indicators {

const Engine::FieldList<OffscreenIndicator>& OffscreenIndicator::Fields() {
    using S = OffscreenIndicator;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("OffscreenIndicator")
                                                   .Field("_icon", &S::_icon)
                                                   .Field("_rotationRoot", &S::_rotationRoot)
                                                   .Field("_offset", &S::_offset);
    return fields;
}

void OffscreenIndicator::Init(const Core::ScriptableId& id, Engine::Transform* target, bool isExpeditionEnemy) {
    _id = id;
    _target = target ? target->GetHandleAs<Engine::Transform>() : Engine::Handle<Engine::Transform>();
    _isExpeditionEnemy = isExpeditionEnemy;
    _mainCamera = Engine::Camera::Main();
    // The raw camera pointer is used only while this handle is alive.
    _mainCameraLife = _mainCamera ? _mainCamera->GetHandle() : Engine::Handle<Engine::Component>();
    TakeScreen(Engine::Camera::ScreenSize());
}

void OffscreenIndicator::TakeScreen(glm::vec2 size) {
    _screenSize = size;
    _screenCenter = glm::vec3(size.x / 2.0f, size.y / 2.0f, 0.0f);
    // Half extents of the rectangle: a 1000 by 500 screen with offset 0.8 gives 400 by 200.
    _screenBounds = glm::vec3(size.x / 2.0f * _offset, size.y / 2.0f * _offset, 0.0f);
}

void OffscreenIndicator::UpdateIndicator(const Engine::Transform* player, float distance) {
    Engine::GameObject* object = GetGameObject();
    Engine::Transform* target = _target.Get();
    if (!target || !_mainCameraLife) {
        object->SetActive(false);
        return;
    }
    // The window can be resized: follow the screen, without allocating.
    const glm::vec2 size = Engine::Camera::ScreenSize();
    if (size != _screenSize)
        TakeScreen(size);

    const glm::vec3 targetPosition = target->Position();
    const glm::vec3 p = _mainCamera->WorldToScreenPoint(targetPosition);
    // A positive z means in front of the camera; without that test a point behind it could count
    // as on screen.
    const bool onScreen = p.z > 0.0f && p.x > 0.0f && p.x < size.x && p.y > 0.0f && p.y < size.y;
    const bool tooFar = _isExpeditionEnemy && player && distance < glm::distance(player->Position(), targetPosition);
    if (distance == 0.0f || onScreen || tooFar) {
        object->SetActive(false);
        return;
    }
    // Hidden by flag or not, the marker is still placed below, so it is already right when it
    // becomes visible.
    object->SetActive(_isVisible);

    // The centre's z is 0, so d.z keeps the sign of the target's depth.
    glm::vec3 d = p - _screenCenter;
    // Behind the camera the projection comes out mirrored through the centre; flipping both axes
    // points the marker to the correct side.
    if (d.z < 0.0f) {
        d.x = -d.x;
        d.y = -d.y;
    }
    const float angle = std::atan2(d.y, d.x);
    const float bx = _screenBounds.x;
    const float by = _screenBounds.y;
    // Straight up or down has no finite slope: the sign of d.y decides the edge there.
    glm::vec2 edge;
    if (d.x == 0.0f) {
        edge = glm::vec2(0.0f, d.y >= 0.0f ? by : -by);
    } else {
        // Meets the left or right edge first, then moves to the top or bottom if that overshoots.
        // With bounds 400 by 200, d = (-300, 300) has slope -1: (-400, 400) is too high, so the
        // edge becomes (-200, 200).
        const float slope = std::tan(angle);
        edge = d.x > 0.0f ? glm::vec2(bx, bx * slope) : glm::vec2(-bx, -bx * slope);
        if (edge.y > by)
            edge = glm::vec2(by / slope, by);
        else if (edge.y < -by)
            edge = glm::vec2(-by / slope, -by);
    }
    // The edge point is relative to the centre, so the centre is added back.
    object->GetTransform()->SetPosition(glm::vec3(edge.x + _screenCenter.x, edge.y + _screenCenter.y, _screenCenter.z));
    if (_rotationRoot)
        _rotationRoot->SetRotation(glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
}

void OffscreenIndicator::Clear() {
    if (_icon)
        _icon->GetGameObject()->SetActive(false);
    _id = Core::ScriptableId();
    _target = {};
}

void OffscreenIndicator::SetIcon(const std::string& sprite) {
    if (!_icon)
        return;
    _icon->SetSpriteName(sprite);
    _icon->GetGameObject()->SetActive(true);
}

} // namespace Tarnvale::Gameplay::Indicators

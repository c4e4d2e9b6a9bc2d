#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/core/ids/ScriptableId.h"

namespace Engine {
class Camera;
class Image;
class Transform;
} // namespace Engine

namespace Tarnvale::Gameplay::Indicators {

/// An icon on the screen-space indicator canvas that stands on the edge of the screen towards an
/// off-screen target, turned towards it.
class OffscreenIndicator : public Engine::Component {
public:
    static constexpr float kDefaultOffset = 0.8f;

    OffscreenIndicator() = default;
    /// The authored fields only.
    OffscreenIndicator(const OffscreenIndicator& other)
        : Engine::Component(other), _icon(other._icon), _rotationRoot(other._rotationRoot), _offset(other._offset) {}

    /// Takes the id, the target and the kind, the main camera and the screen size now.
    void Init(const Core::ScriptableId& id, Engine::Transform* target, bool isExpeditionEnemy);
    /// Places the indicator for this frame. Hidden when `distance` is 0, when the target is on
    /// screen, and for an expedition enemy farther from the player than `distance`. Reads the
    /// screen size again only when it changed. Allocates nothing.
    void UpdateIndicator(const Engine::Transform* player, float distance);
    /// Turns the icon off and forgets the id and the target.
    void Clear();
    /// The flag the update shows or hides the indicator by; kept across returns to the pool.
    void SetVisible(bool isVisible) { _isVisible = isVisible; }
    bool IsVisible() const { return _isVisible; }
    /// Puts the sprite on the icon and turns it on; nothing without an icon.
    void SetIcon(const std::string& sprite);
    const Core::ScriptableId& Id() const { return _id; }
    Engine::Transform* Target() const { return _target.Get(); }
    Engine::Transform* RotationRoot() const { return _rotationRoot; }
    glm::vec3 ScreenCenter() const { return _screenCenter; }
    glm::vec3 ScreenBounds() const { return _screenBounds; }

    /// Authoring, for indicators built by code.
    void SetParts(Engine::Image* icon, Engine::Transform* rotationRoot, float offset) {
        _icon = icon;
        _rotationRoot = rotationRoot;
        _offset = offset;
    }

    static const Engine::FieldList<OffscreenIndicator>& Fields();

private:
    void TakeScreen(glm::vec2 size);

    Engine::Image* _icon = nullptr;
    Engine::Transform* _rotationRoot = nullptr;
    float _offset = kDefaultOffset;
    Core::ScriptableId _id;
    Engine::Handle<Engine::Transform> _target;
    bool _isExpeditionEnemy = false;
    Engine::Camera* _mainCamera = nullptr;
    Engine::Handle<Engine::Component> _mainCameraLife;
    glm::vec2 _screenSize{0.0f};
    glm::vec3 _screenCenter{0.0f};
    glm::vec3 _screenBounds{0.0f};
    bool _isVisible = true;
};

} // namespace Tarnvale::Gameplay::Indicators

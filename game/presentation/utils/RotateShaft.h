#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"

namespace Engine {
class GameObject;
}

namespace Tarnvale::Utils::Extensions {

/// A prop spinner: while on, turns its objects about their own up axis on the fixed step.
class RotateShaft : public Engine::Component {
public:
    static constexpr float kDefaultRotationSpeed = 20.0f;

    RotateShaft() { RequestUpdates(Engine::UpdateKind::FixedUpdate); }
    RotateShaft(const RotateShaft& other) = default;

    /// Toggles the spinning (an authored hook).
    void RotateObject() { _rotate = !_rotate; }
    void RotateObject(bool enable) { _rotate = enable; }
    bool IsRotating() const { return _rotate; }

    void SetObjects(std::vector<Engine::GameObject*> objects, float speed) {
        _rotatableObjects = std::move(objects);
        _rotationSpeed = speed;
    }
    static const Engine::FieldList<RotateShaft>& Fields();

protected:
    /// The axis the objects turn about, in their own space.
    virtual glm::vec3 Axis() const { return {0, 1, 0}; }
    void Awake() override { _rotate = false; }
    void FixedUpdate() override;

private:
    bool _rotate = false;
    std::vector<Engine::GameObject*> _rotatableObjects;
    float _rotationSpeed = kDefaultRotationSpeed;
};

/// The same spinner about the objects' forward axis.
class RotateSubmarineBlades : public RotateShaft {
public:
    RotateSubmarineBlades() = default;
    RotateSubmarineBlades(const RotateSubmarineBlades& other) = default;
    static const Engine::FieldList<RotateSubmarineBlades>& Fields();

protected:
    glm::vec3 Axis() const override { return {0, 0, 1}; }
};

} // namespace Tarnvale::Utils::Extensions

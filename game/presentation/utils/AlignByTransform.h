#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Utils::Extensions {

/// Follows an anchor every frame on the chosen axes, and optionally its rotation (keeping the
/// rotation it had relative to the anchor when the anchor was set).
class AlignByTransform : public Engine::Component {
public:
    AlignByTransform() { RequestUpdates(Engine::UpdateKind::Update); }
    AlignByTransform(const AlignByTransform& other);

    void SetAnchor(Engine::Transform* anchor);
    void SetAxes(bool x, bool y, bool z, bool rotation) {
        _x = x;
        _y = y;
        _z = z;
        _rotation = rotation;
    }
    static const Engine::FieldList<AlignByTransform>& Fields();

protected:
    void Update() override;

private:
    Engine::Transform* _anchor = nullptr;
    bool _x = false;
    bool _y = false;
    bool _z = false;
    bool _rotation = false;
    glm::vec3 _position{0.0f};
    glm::quat _relativeRotation{1, 0, 0, 0};
};

} // namespace Tarnvale::Utils::Extensions

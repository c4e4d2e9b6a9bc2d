#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Tarnvale::Gameplay::Indicators {

/// An arrow that follows the player and turns towards a target; its body is shown only while the
/// target is farther than `_distanceToArrowDissapear`.
class PointingArrowView : public Engine::Component {
public:
    static constexpr float kDefaultDistanceToArrowDissapear = 2.0f;

    PointingArrowView() = default;
    /// The authored fields only.
    PointingArrowView(const PointingArrowView& other)
        : Engine::Component(other), _body(other._body), _distanceToArrowDissapear(other._distanceToArrowDissapear) {}

    /// The transform the arrow stands on.
    void Init(Engine::Transform* player);
    /// Points at `target` and turns the body on.
    void Show(Engine::Transform* target);
    /// Forgets the target and turns the body off.
    void Hide();
    /// True while the body is active in the hierarchy.
    bool IsActive() const;
    /// The target, or null.
    Engine::Transform* Target() const { return _target.Get(); }
    /// Every frame until `ct` is cancelled: while a target is set, stands on the player, looks at
    /// the target at its own height and shows the body beyond the distance.
    Engine::Task<> RunAsync(Engine::CancellationToken ct);

    void SetParts(Engine::GameObject* body, float distanceToArrowDissapear) {
        _body = body;
        _distanceToArrowDissapear = distanceToArrowDissapear;
    }

    static const Engine::FieldList<PointingArrowView>& Fields();

private:
    void UpdateArrow();

    Engine::GameObject* _body = nullptr;
    float _distanceToArrowDissapear = kDefaultDistanceToArrowDissapear;
    Engine::Handle<Engine::Transform> _follow;
    Engine::Handle<Engine::Transform> _target;
};

} // namespace Tarnvale::Gameplay::Indicators

#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Ollavine::Ui {

/// An endless spinner: one turn a second about the root's forward axis while tweening. The spin
/// pauses while the root's object is disabled and restarts upright when it is enabled again.
class LoadingSpinnerView : public Engine::Component {
public:
    static constexpr float kTurnSeconds = 1.0f;

    LoadingSpinnerView() = default;
    LoadingSpinnerView(const LoadingSpinnerView& other) : Component(other), _rotateRoot(other._rotateRoot) {}

    /// Starts or stops the spin; a repeated value changes nothing.
    void SetTweening(bool isTweening);
    bool IsTweening() const { return _shouldTween; }

    void SetRotateRoot(Engine::Transform* root) { _rotateRoot = root; }
    static const Engine::FieldList<LoadingSpinnerView>& Fields();

protected:
    void OnDestroy() override { _spin.Kill(); }

private:
    Engine::Transform* _rotateRoot = nullptr;
    bool _shouldTween = false;
    Engine::Tween _spin;
};

} // namespace Tarnvale::Ollavine::Ui

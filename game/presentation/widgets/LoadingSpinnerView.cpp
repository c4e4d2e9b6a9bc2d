/*
 * Spins a root transform with an endlessly looping tween, started and stopped by SetTweening.
 */
#include "game/presentation/widgets/LoadingSpinnerView.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Tarnvale::Ollavine::Ui {

const Engine::FieldList<LoadingSpinnerView>& LoadingSpinnerView::Fields() {
    static const Engine::FieldList<LoadingSpinnerView> fields =
        Engine::FieldList<LoadingSpinnerView>("LoadingSpinnerView").Field("_rotateRoot", &LoadingSpinnerView::_rotateRoot);
    return fields;
}

void LoadingSpinnerView::SetTweening(bool isTweening) {
    if (isTweening == _shouldTween)
        return;
    // Recorded even without a root, so a root set later does not spin until the flag goes to false
    // and back to true.
    _shouldTween = isTweening;
    if (!_rotateRoot)
        return;
    if (!isTweening) {
        // Kills by target and leaves the root at its current angle; the next start resets it.
        Engine::Tweens::Kill(_rotateRoot);
        return;
    }
    // The tween adds 360 degrees to the starting rotation, so each loop ends where it began and
    // restarts without a jump.
    _rotateRoot->SetLocalRotation(glm::quat(1, 0, 0, 0));
    _spin = Engine::Tweens::LocalRotate(_rotateRoot, {0, 0, 360}, kTurnSeconds, Engine::RotateMode::LocalAxisAdd);
    _spin.SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Restart)
        // Rewound on enable, so a spinner shown again starts upright.
        .SetLink(_rotateRoot->GetGameObject(), Engine::LinkBehaviour::PauseOnDisableRestartOnEnable);
}

} // namespace Tarnvale::Ollavine::Ui

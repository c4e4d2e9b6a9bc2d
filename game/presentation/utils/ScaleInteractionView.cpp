/*
 * Tweens a transform between its resting scale and an enlarged one as interaction starts and ends.
 * Awake records the resting scale, and SetInteracting derives both targets from it, so Awake has
 * to come first. The component's own address serves as the tween id, which lets a new call or
 * OnDestroy end whatever is still running.
 */
#include "game/presentation/utils/ScaleInteractionView.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Tarnvale::Utils::Extensions {

// The scale backup is not copied: it stays at 1 until the copy's own Awake reads it from the root.
ScaleInteractionView::ScaleInteractionView(const ScaleInteractionView& other)
    : Component(other),
      _scaleRoot(other._scaleRoot),
      _scaleValue(other._scaleValue),
      _duration(other._duration),
      _enableEase(other._enableEase),
      _disableEase(other._disableEase) {}

const Engine::FieldList<ScaleInteractionView>& ScaleInteractionView::Fields() {
    static const Engine::FieldList<ScaleInteractionView> fields =
        Engine::FieldList<ScaleInteractionView>("ScaleInteractionView")
            .Field("_scaleRoot", &ScaleInteractionView::_scaleRoot)
            .Field("_scaleValue", &ScaleInteractionView::_scaleValue)
            .Field("_duration", &ScaleInteractionView::_duration)
            .Field("_enableEase", &ScaleInteractionView::_enableEase)
            .Field("_disableEase", &ScaleInteractionView::_disableEase);
    return fields;
}

// Set the root before Awake, since the resting scale is read there and not here.
void ScaleInteractionView::SetParts(Engine::Transform* scaleRoot, float scaleValue, float duration, Engine::Ease enableEase,
                                    Engine::Ease disableEase) {
    _scaleRoot = scaleRoot;
    _scaleValue = scaleValue;
    _duration = duration;
    _enableEase = enableEase;
    _disableEase = disableEase;
}

void ScaleInteractionView::Awake() {
    if (_scaleRoot)
        _scaleRootLocalScaleBackup = _scaleRoot->LocalScale();
}

void ScaleInteractionView::SetInteracting(bool interacting) {
    if (!_scaleRoot)
        return;
    // Ends the previous tween first; otherwise two tweens would write the same scale at once.
    Engine::Tweens::Kill(this);
    // Based on the backup, not the current scale, so interrupted or repeated calls don't compound:
    // a resting 2 with factor 1.1 targets 2.2 each time.
    const glm::vec3 target = interacting ? _scaleRootLocalScaleBackup * _scaleValue : _scaleRootLocalScaleBackup;
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    sequence.Append(Engine::Tweens::Scale(_scaleRoot, target, _duration).SetEase(interacting ? _enableEase : _disableEase));
    sequence.SetId(this);
}

// The tween refers to this component by id and must not outlive it.
void ScaleInteractionView::OnDestroy() { Engine::Tweens::Kill(this); }

} // namespace Tarnvale::Utils::Extensions

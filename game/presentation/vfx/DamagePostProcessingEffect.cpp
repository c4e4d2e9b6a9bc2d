/*
 * Runs a flash on a post-process volume with two tweens that share its weight: a rise to 1 and a
 * fall to 0 delayed until the rise is over. Both are created in the same Play call, and their
 * handles decide what the next call may do.
 */
#include "game/presentation/vfx/DamagePostProcessingEffect.h"

#include "engine/reflect/FieldList.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Tarnvale::Gameplay::Vfx {

const Engine::FieldList<DamagePostProcessingEffect>& DamagePostProcessingEffect::Fields() {
    using S = DamagePostProcessingEffect;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("DamagePostProcessingEffect")
                                                   .Field("_volume", &S::_volume)
                                                   .Field("_easeIn", &S::_easeIn)
                                                   .Field("_durationIn", &S::_durationIn)
                                                   .Field("_easeOut", &S::_easeOut)
                                                   .Field("_durationOut", &S::_durationOut);
    return fields;
}

void DamagePostProcessingEffect::Awake() {
    // The tweens' link takes the object's handle, made on first use: made here, not in a hit's frame.
    GetGameObject()->GetHandle();
}

void DamagePostProcessingEffect::Play() {
    // Returning before the kill below matters: during a rise the fall is already waiting on its
    // delay, and killing it would leave the weight at 1.
    if (!_volume || _sequenceIn.IsActive())
        return;
    _sequenceOut.Kill();
    // The lambdas capture this local, so a later SetVolume does not redirect tweens already
    // running.
    Engine::PostProcessVolume* volume = _volume;
    auto weight = [volume] { return volume->Weight(); };
    auto setWeight = [volume](float w) { volume->SetWeight(w); };
    // Keeps the speed of the rise constant: with a duration of 0.1 and a weight of 0.4 reached,
    // the rise takes 0.06.
    const float rise = _durationIn * (1.0f - volume->Weight());
    if (rise > 0.0f) {
        _sequenceIn = Engine::Tweens::To(weight, setWeight, 1.0f, rise)
                          .SetEase(_easeIn)
                          .SetLink(GetGameObject())
                          .OnComplete([this] { _sequenceIn = Engine::Tween(); });
    } else {
        volume->SetWeight(1.0f);
    }
    // The delay equals the rise time, so the fall starts as the rise ends, or at once when there
    // was none.
    _sequenceOut = Engine::Tweens::To(weight, setWeight, 0.0f, _durationOut)
                       .SetDelay(rise)
                       .SetEase(_easeOut)
                       .SetLink(GetGameObject())
                       .OnComplete([this] { _sequenceOut = Engine::Tween(); });
}

} // namespace Tarnvale::Gameplay::Vfx

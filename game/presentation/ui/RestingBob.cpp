/*
 * Runs an endless vertical tween around a remembered rest position, keyed by the owner pointer.
 */
#include "game/presentation/ui/RestingBob.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Tarnvale::Gameplay::Ui {

void RestingBob::Start(Engine::Transform& target, float height, float halfPeriod, const void* owner) {
    // Captured only once, since a restart in mid-bob would take the raised position as rest. Rest
    // y 2 with height 0.5 moves between 2 and 2.5.
    if (!_hasRest) {
        _hasRest = true;
        _rest = target.LocalPosition();
    }
    Engine::Tweens::Kill(owner);
    target.SetLocalPosition(_rest);
    Engine::Tweens::LocalMoveY(&target, _rest.y + height, halfPeriod)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetId(owner);
}

void RestingBob::Stop(Engine::Transform* target, const void* owner) {
    Engine::Tweens::Kill(owner);
    if (target && _hasRest)
        target->SetLocalPosition(_rest);
}

} // namespace Tarnvale::Gameplay::Ui

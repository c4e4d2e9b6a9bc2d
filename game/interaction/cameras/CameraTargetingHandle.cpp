/*
 * Moves a camera request through its one-way steps, started and focused, announcing each to
 * subscribers.
 */
#include "game/interaction/cameras/CameraTargetingHandle.h"

#include "engine/core/Exceptions.h"

namespace Tarnvale::Gameplay::Interaction {

void CameraTargetingHandle::StartProcessing() {
    if (_isProcessingStarted)
        throw Engine::InvalidOperationException("");
    // Set before the event, so a subscriber already reads true.
    _isProcessingStarted = true;
    _processingStarted.OnNext(this);
}

void CameraTargetingHandle::MarkFocused() {
    if (_isFocused)
        throw Engine::InvalidOperationException("");
    _isFocused = true;
    _focused.OnNext(this);
}

} // namespace Tarnvale::Gameplay::Interaction

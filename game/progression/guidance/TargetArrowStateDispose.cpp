/*
 * Holds at most one arrow handle per object and hides it on Dispose. Show, on either class, does
 * nothing while a handle is held, because overwriting it would leave the first arrow with nobody
 * to hide it. If no arrow came back, a later Show may try again.
 */
#include "game/progression/guidance/TargetArrowStateDispose.h"

#include "engine/scene/Transform.h"
#include "game/progression/IHighlightInfoComponent.h"

namespace Tarnvale::Gameplay::Tutorial {

TargetArrowStateDispose& TargetArrowStateDispose::Show(Engine::Transform* target, int offsetY) {
    if (target && !target->IsDestroyed() && !_arrowHandle)
        _arrowHandle = _highlightInfoComponent.ShowTargetArrow(target, static_cast<float>(offsetY));
    return *this;
}

void TargetArrowStateDispose::Dispose() {
    if (Indicators::IArrowHandle* handle = Release())
        _highlightInfoComponent.HideTargetArrow(handle);
}

// Clears the handle before returning it, so a later Dispose finds nothing to hide and Show can be
// used again.
Indicators::IArrowHandle* TargetArrowStateDispose::Release() {
    Indicators::IArrowHandle* handle = _arrowHandle;
    _arrowHandle = nullptr;
    return handle;
}

TargetUIArrowStateDispose& TargetUIArrowStateDispose::Show(Engine::Transform* target, float offsetY, bool activeSortingLayer) {
    if (target && !target->IsDestroyed() && !_arrowHandle)
        _arrowHandle = _highlightInfoComponent.ShowTargetUiArrow(target, offsetY, activeSortingLayer);
    return *this;
}

void TargetUIArrowStateDispose::Dispose() {
    Indicators::IArrowHandle* handle = _arrowHandle;
    _arrowHandle = nullptr;
    if (handle)
        _highlightInfoComponent.HideTargetUIArrow(handle, _hideImmediately);
}

} // namespace Tarnvale::Gameplay::Tutorial

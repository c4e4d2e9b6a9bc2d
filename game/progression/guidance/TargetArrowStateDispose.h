#pragma once

#include "engine/rx/IDisposable.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::Gameplay::Indicators {
class IArrowHandle;
}

namespace Tarnvale::Gameplay::Tutorial {

class IHighlightInfoComponent;

/// One world arrow over a target for the length of a scope: Show puts it up (nothing for a
/// missing or destroyed target), Dispose starts its animated hide. The component outlives the scope.
class TargetArrowStateDispose : public Engine::IDisposable {
public:
    explicit TargetArrowStateDispose(IHighlightInfoComponent& highlightInfoComponent)
        : _highlightInfoComponent(highlightInfoComponent) {}

    TargetArrowStateDispose& Show(Engine::Transform* target, int offsetY);
    /// Hides the arrow shown; later calls do nothing.
    void Dispose() override;
    bool IsShown() const { return _arrowHandle != nullptr; }
    /// Gives up the arrow without hiding it, for a caller that hides it some other way.
    Indicators::IArrowHandle* Release();

private:
    IHighlightInfoComponent& _highlightInfoComponent;
    Indicators::IArrowHandle* _arrowHandle = nullptr;
};

/// The same for a screen arrow; `hideImmediately` picks the hide of Dispose.
class TargetUIArrowStateDispose : public Engine::IDisposable {
public:
    TargetUIArrowStateDispose(IHighlightInfoComponent& highlightInfoComponent, bool hideImmediately)
        : _highlightInfoComponent(highlightInfoComponent), _hideImmediately(hideImmediately) {}

    TargetUIArrowStateDispose& Show(Engine::Transform* target, float offsetY, bool activeSortingLayer);
    void Dispose() override;
    bool IsShown() const { return _arrowHandle != nullptr; }

private:
    IHighlightInfoComponent& _highlightInfoComponent;
    bool _hideImmediately;
    Indicators::IArrowHandle* _arrowHandle = nullptr;
};

} // namespace Tarnvale::Gameplay::Tutorial

#pragma once

#include <string>
#include <string_view>

#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "game/presentation/ui/ScreenActionInfo.h"
#include "game/presentation/ui/ScreenEntryPoint.h"
#include "game/presentation/ui/ScreenOpenType.h"

namespace Engine {
class Button;
class RectTransform;
} // namespace Engine

namespace Tarnvale::Gameplay::Ui {

/// The view of a screen: a component on a pooled UI object, shown and hidden by its presenter.
/// Views keep their state between runs (they go back to the pool, never destroyed by the
/// framework), so whatever a view shows is set again by each run.
///
/// Ownership: the view owns its action subject (it lives as long as the view object and survives
/// pooling); subscribers dispose their subscriptions.
class ScreenBase : public Engine::Component {
public:
    ScreenBase() = default;
    ScreenBase(const ScreenBase& other);

    /// The screen's id, one of the `ScreenName` values.
    virtual std::string_view Name() const = 0;
    /// The clicks that close the screen: the close button's stream (never emits without one).
    virtual Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable();
    /// Stores the open type, then activates the view's object.
    virtual void Show(ScreenOpenType openType);
    /// Deactivates the view's object; the returned task is already complete. Popups animate.
    virtual Engine::Task<> Hide();

    Engine::Button* CloseButton() const { return _closeButton; }
    /// The view's own rectangle; null when the view has a plain transform.
    Engine::RectTransform* GetRectTransform() const;
    ScreenOpenType GetScreenOpenType() const { return _screenOpenType; }
    ScreenEntryPointType GetScreenEntryPointType() const { return _entryPointType; }
    /// Every action the view publishes.
    Engine::Observable<ScreenActionInfo> OnScreenActionAsObservable() const { return _onScreenAction.AsObservable(); }
    /// Sets the close button's interactable flag (no close button: nothing).
    void CloseButtonInteractable(bool enabled);
    /// Raises the close button's click as if it were pressed (no close button: nothing).
    void CloseInteract();
    /// Publishes `ScreenActionInfo(actionName, this)`.
    void ScreenAction(std::string_view actionName);

    /// Authoring, for views built by code.
    void SetCloseButton(Engine::Button* button) { _closeButton = button; }
    void SetEntryPointType(ScreenEntryPointType type) { _entryPointType = type; }

    static const Engine::FieldList<ScreenBase>& Fields();

private:
    Engine::Button* _closeButton = nullptr;
    ScreenEntryPointType _entryPointType = ScreenEntryPointType::MainUI;
    ScreenOpenType _screenOpenType = ScreenOpenType::Cheat;
    Engine::Subject<ScreenActionInfo> _onScreenAction;
};

} // namespace Tarnvale::Gameplay::Ui

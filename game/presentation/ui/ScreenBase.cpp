/*
 * Implements the default screen view: showing and hiding toggle the game object, and the close
 * button, which may be null, is read, enabled or clicked through it. Named actions go out through
 * the view's own subject to whoever subscribed.
 */
#include "game/presentation/ui/ScreenBase.h"

#include "engine/reflect/FieldList.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "engine/rx/Observable.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Tarnvale::Gameplay::Ui {

// The action subject is left out, so a copy starts with its own and shares no subscribers with the
// source.
ScreenBase::ScreenBase(const ScreenBase& other)
    : Component(other),
      _closeButton(other._closeButton),
      _entryPointType(other._entryPointType),
      _screenOpenType(other._screenOpenType) {}

const Engine::FieldList<ScreenBase>& ScreenBase::Fields() {
    static const Engine::FieldList<ScreenBase> fields = Engine::FieldList<ScreenBase>("ScreenBase")
                                                            .Field("_closeButton", &ScreenBase::_closeButton)
                                                            .Field("_entryPointType", &ScreenBase::_entryPointType);
    return fields;
}

Engine::Observable<Engine::Unit> ScreenBase::OnCloseButtonClickAsObservable() {
    return ClickStreams::Of(_closeButton);
}

void ScreenBase::Show(ScreenOpenType openType) {
    // Stored before activation, so code that activation triggers already reads the new type.
    _screenOpenType = openType;
    GetGameObject()->SetActive(true);
}

Engine::Task<> ScreenBase::Hide() {
    GetGameObject()->SetActive(false);
    return Engine::CompletedTask();
}

Engine::RectTransform* ScreenBase::GetRectTransform() const {
    return dynamic_cast<Engine::RectTransform*>(GetTransform());
}

void ScreenBase::CloseButtonInteractable(bool enabled) {
    if (_closeButton)
        _closeButton->SetInteractable(enabled);
}

void ScreenBase::CloseInteract() {
    if (_closeButton)
        _closeButton->InvokeClick();
}

void ScreenBase::ScreenAction(std::string_view actionName) {
    // The name is copied into the info, so the caller's text need not outlive this call.
    _onScreenAction.OnNext(ScreenActionInfo(std::string(actionName), this));
}

} // namespace Tarnvale::Gameplay::Ui

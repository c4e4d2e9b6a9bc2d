#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/presentation/hud/ConsumableCounterView.h"

namespace Engine {
class Button;
}

namespace Tarnvale::Gameplay::Hud {

/// The counter of a hard or soft currency: a counter with a button (it opens the shop).
class ConsumableCounterHardView : public ConsumableCounterView {
public:
    ConsumableCounterHardView() = default;
    ConsumableCounterHardView(const ConsumableCounterHardView& other) = default;

    /// The button's clicks; never emits without a button.
    Engine::Observable<Engine::Unit> OnButtonClickAsObservable() const;
    Engine::Button* ClickButton() const { return _clickButton; }
    void SetClickButton(Engine::Button* button) { _clickButton = button; }

    static const Engine::FieldList<ConsumableCounterHardView>& Fields();

private:
    Engine::Button* _clickButton = nullptr;
};

} // namespace Tarnvale::Gameplay::Hud

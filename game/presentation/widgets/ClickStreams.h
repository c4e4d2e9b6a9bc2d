#pragma once

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace Engine {
class Button;
}

namespace Tarnvale::Gameplay::Ui {

/// Click streams of optional buttons.
struct ClickStreams {
    /// The button's clicks, or a stream that never emits when there is no button.
    static Engine::Observable<Engine::Unit> Of(const Engine::Button* button);
};

} // namespace Tarnvale::Gameplay::Ui

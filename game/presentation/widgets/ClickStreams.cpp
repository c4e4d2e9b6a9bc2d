/*
 * Lets callers subscribe to an optional button's clicks without testing for null themselves.
 */
#include "game/presentation/widgets/ClickStreams.h"

#include <memory>

#include "engine/rx/Disposable.h"
#include "engine/ui/Button.h"

namespace Tarnvale::Gameplay::Ui {

Engine::Observable<Engine::Unit> ClickStreams::Of(const Engine::Button* button) {
    if (button)
        return button->OnClickAsObservable();
    // The observer is never called, so the stream does not complete either.
    return Engine::Observable<Engine::Unit>::Create(
        [](const std::shared_ptr<Engine::IObserver<Engine::Unit>>&) { return Engine::Disposable::Empty(); });
}

} // namespace Tarnvale::Gameplay::Ui

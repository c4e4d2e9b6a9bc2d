#include "game/presentation/hud/ScreenKindSlot.h"

#include "game/core/async/CancellationTokenSourceExtension.h"

namespace Tarnvale::Gameplay::Hud {

void ScreenKindSlot::ReplaceSource() {
    End();
    _source = std::make_unique<Engine::CancellationTokenSource>();
}

void ScreenKindSlot::RunCurrent(Ui::ScreenOpenType openType) {
    if (!_presenter || !_source)
        return;
    // Keep the presenter alive for the run even when a later opening replaces it.
    std::shared_ptr<AnyScreenPresenter> presenter = _presenter;
    presenter->RunAsync(openType, _source->Token()).Forget();
}

void ScreenKindSlot::Open(Ui::ScreenOpenType openType) {
    if (!_presenter)
        return;
    ReplaceSource();
    RunCurrent(openType);
}

void ScreenKindSlot::End() {
    if (!_source)
        return;
    // Drop the field first: a cancellation callback may open the kind again.
    std::unique_ptr<Engine::CancellationTokenSource> source = std::move(_source);
    Utils::CancellationTokenSourceExtension::CancelThenDispose(source);
}

void ScreenKindSlot::CancelOnly() {
    if (_source && !_source->IsCancellationRequested())
        _source->Cancel();
}

Engine::CancellationToken ScreenKindSlot::Token() const { return _source ? _source->Token() : Engine::CancellationToken{}; }

} // namespace Tarnvale::Gameplay::Hud

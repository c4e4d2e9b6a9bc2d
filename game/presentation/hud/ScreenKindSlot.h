#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "game/presentation/ui/IScreenPresenter.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenOpenType.h"

namespace Tarnvale::Gameplay::Hud {

/// Any screen presenter, seen through its view's base type.
using AnyScreenPresenter = Ui::IScreenPresenter<Ui::ScreenBase>;

/// One screen kind of the HUD: its presenter and the cancellation source of its current run.
/// Opening ends the old run (cancelling its source closes its screen), stores a new source and
/// starts the presenter's run under it without awaiting. Main thread only.
class ScreenKindSlot {
public:
    ScreenKindSlot() = default;
    ScreenKindSlot(const ScreenKindSlot&) = delete;
    ScreenKindSlot& operator=(const ScreenKindSlot&) = delete;
    ~ScreenKindSlot() { End(); }

    const std::shared_ptr<AnyScreenPresenter>& Presenter() const { return _presenter; }
    /// Stores the kind's presenter; a replaced presenter is not stopped (ending its source closes it).
    void SetPresenter(std::shared_ptr<AnyScreenPresenter> presenter) { _presenter = std::move(presenter); }
    /// Ends the old run and stores a new source; the presenter is not run.
    void ReplaceSource();
    /// Starts the presenter's run under the current source without awaiting; nothing without a
    /// presenter or a source.
    void RunCurrent(Ui::ScreenOpenType openType);
    /// The opening rule: ReplaceSource, then RunCurrent. Nothing at all without a presenter.
    void Open(Ui::ScreenOpenType openType);
    /// Cancels, disposes and drops the source, closing the kind's screen; nothing without one.
    void End();
    /// Cancels the source without disposing it (the interstitial's force hide).
    void CancelOnly();
    bool HasSource() const { return _source != nullptr; }
    /// The current source's token; a never-cancelled token without a source.
    Engine::CancellationToken Token() const;

private:
    std::shared_ptr<AnyScreenPresenter> _presenter;
    std::unique_ptr<Engine::CancellationTokenSource> _source;
};

} // namespace Tarnvale::Gameplay::Hud

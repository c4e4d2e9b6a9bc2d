#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/IDisposable.h"

namespace Tarnvale::DialogRequests {

struct DialogContainer;

/// Plays a dialog's lines on a dialog screen until the player closes it.
class IDialogSystem : public Engine::IDisposable {
public:
    /// Shows the lines from the first; `onFinish` runs once the player has closed the dialog. A
    /// cancellation of `sourceToken` ends the play quietly, without `onFinish`.
    virtual Engine::Task<> Play(const DialogContainer& dialogContainer, const std::vector<std::string>& icons,
                                std::function<void()> onFinish, Engine::CancellationToken sourceToken) = 0;
};

} // namespace Tarnvale::DialogRequests

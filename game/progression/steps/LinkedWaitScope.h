#pragma once

#include "engine/async/Cancellation.h"

namespace Tarnvale::Gameplay::Tutorial {

/// A token for the racing waits of one step, linked to the step's own: the first wait to end
/// wins, and leaving the scope (by any way out) cancels the others, which WhenAny leaves running.
class LinkedWaitScope {
public:
    explicit LinkedWaitScope(const Engine::CancellationToken& ct)
        : _source(Engine::CancellationTokenSource::CreateLinkedTokenSource(ct, Engine::CancellationToken::None())) {}
    ~LinkedWaitScope() {
        _source.Cancel();
        _source.Dispose();
    }
    LinkedWaitScope(const LinkedWaitScope&) = delete;
    LinkedWaitScope& operator=(const LinkedWaitScope&) = delete;

    Engine::CancellationToken Token() const { return _source.Token(); }

private:
    Engine::CancellationTokenSource _source;
};

} // namespace Tarnvale::Gameplay::Tutorial

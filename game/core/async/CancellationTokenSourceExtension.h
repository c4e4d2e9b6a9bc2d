#pragma once

#include <memory>

#include "engine/async/Cancellation.h"

namespace Tarnvale::Utils::CancellationTokenSourceExtension {

/// The one way a run ends: cancels the source unless it already is (its token callbacks run inside
/// this call), then disposes it. Null does nothing; a source disposed elsewhere is left as it is,
/// so calling it twice is harmless. An error raised by a callback reaches the caller after the
/// source has been disposed. The caller drops or replaces the source afterwards and never uses it again.
void CancelThenDispose(Engine::CancellationTokenSource* cts);

/// The same for a source held in a smart pointer field (the pointer itself is left as it is).
inline void CancelThenDispose(const std::unique_ptr<Engine::CancellationTokenSource>& cts) {
    CancelThenDispose(cts.get());
}
inline void CancelThenDispose(const std::shared_ptr<Engine::CancellationTokenSource>& cts) {
    CancelThenDispose(cts.get());
}

} // namespace Tarnvale::Utils::CancellationTokenSourceExtension

#include "game/core/async/CancellationTokenSourceExtension.h"

#include <exception>

#include "engine/core/Exceptions.h"

namespace Tarnvale::Utils::CancellationTokenSourceExtension {

void CancelThenDispose(Engine::CancellationTokenSource* cts) {
    if (!cts)
        return;
    std::exception_ptr failure;
    // A source its owner disposed elsewhere refuses Cancel; asking first keeps an
    // ObjectDisposedException raised by a callback apart from that case.
    if (!cts->IsDisposed() && !cts->IsCancellationRequested()) {
        try {
            cts->Cancel();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    cts->Dispose();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace Tarnvale::Utils::CancellationTokenSourceExtension

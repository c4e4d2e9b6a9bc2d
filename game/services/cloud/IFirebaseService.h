#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Tarnvale::Services::Cloud {

/// One event parameter as the game hands it over: null, a 32- or 64-bit whole number, a float, a
/// double or a text. A bool is not a parameter the cloud platform takes (SendEvent refuses it).
using FirebaseEventValue = std::variant<std::nullptr_t, std::int32_t, std::int64_t, float, double, std::string, bool>;
/// Parameters in the order they were added.
using FirebaseEventParameters = std::vector<std::pair<std::string, FirebaseEventValue>>;

/// The bridge to the cloud platform SDK: its start, its readiness and its analytics events.
/// Main thread.
class IFirebaseService {
public:
    virtual ~IFirebaseService() = default;
    /// Starts the SDK; a failed start is logged and kept for WaitForReadyAsync.
    virtual void Init() = 0;
    /// Logs one event (none or no parameters: the bare event), ready or not. InvalidCastException
    /// for a value the platform does not take; then nothing is logged.
    virtual void SendEvent(const std::string& eventName, const FirebaseEventParameters* parameters) = 0;
    /// Completes once the SDK has started; fails with the start failure; `ct` ends only this wait.
    virtual Engine::Task<> WaitForReadyAsync(Engine::CancellationToken ct) = 0;
};

} // namespace Tarnvale::Services::Cloud

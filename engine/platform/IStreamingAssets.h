#pragma once

#include <functional>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Engine {

/// Reads files shipped with the application (`<content>/StreamingAssets`). On a device they lie
/// inside the package, so they are fetched like a local web request, never opened in place.
class IStreamingAssets {
public:
    /// Called on the main thread with the share of the read done so far, 0 to 1.
    using Progress = std::function<void(float)>;

    virtual ~IStreamingAssets() = default;

    /// The text of `relativePath` (e.g. "Configs.json"). The read runs off the main thread; the task
    /// resumes on the main thread in the frame loop's Update. Fails with IOException (missing or
    /// unreadable file, naming it), TimeoutException after `timeoutSeconds` of real time,
    /// OperationCanceledException when `ct` is cancelled, ArgumentException for a path that is
    /// absolute or leaves the folder.
    virtual Task<std::string> ReadTextAsync(std::string relativePath, double timeoutSeconds, CancellationToken ct,
                                            Progress progress = {}) = 0;
};

} // namespace Engine

#pragma once

namespace Engine {

/// The game-analytics SDK: it is only ever asked to initialise itself. Main thread.
class IGameAnalyticsSdk {
public:
    virtual ~IGameAnalyticsSdk() = default;
    /// Starts the SDK with its own settings; later calls are ignored.
    virtual void Initialize() = 0;
};

} // namespace Engine

#pragma once

#include <string>

namespace Tarnvale::Services::Analytics {

/// The loaded level as the analytics reads it. Main thread.
class IAnalyticsLevel {
public:
    virtual ~IAnalyticsLevel() = default;
    /// The active base level's index from 0; an expedition keeps its base level's.
    virtual int GetActiveLevelIndex() const = 0;
    /// The loaded scene's name ("Level_1", "Mines").
    virtual std::string SceneName() const = 0;
    virtual bool IsExpedition() const = 0;
    /// Only in an expedition: it throws outside one.
    virtual int GetExpeditionIndex() const = 0;
};

} // namespace Tarnvale::Services::Analytics

#pragma once

#include <memory>
#include <string>

#include "engine/rx/Observable.h"

namespace Tarnvale::Services::Analytics {

/// What a step of the guided progression tells when it starts or ends.
struct TutorialAnalyticsStep {
    /// Trigger bits.
    static constexpr int RateUs = 1;
    static constexpr int LiveopsPack = 2;

    /// The English text of the step's task.
    std::string MissionName;
    /// The saved step count.
    int MissionStep = 0;
    int TutorialTrigger = 0;
    std::string LiveopsPackId;
};

/// The level's step runner as the analytics reads it. Main thread.
class ITutorialAnalyticsFlow {
public:
    virtual ~ITutorialAnalyticsFlow() = default;
    /// Raised synchronously by the runner; subscribers dispose their handles.
    virtual Engine::Observable<TutorialAnalyticsStep> OnStepStartAsObservable() const = 0;
    virtual Engine::Observable<TutorialAnalyticsStep> OnStepEndAsObservable() const = 0;
    /// The English task text of the current step, else of the step at the saved position; empty
    /// when there is none or it has no task.
    virtual std::string ContextTaskText() const = 0;
    virtual int CompletedStepsSaveCount() const = 0;
};

/// Finds the level's step runner among the world's added objects.
class ITutorialAnalyticsFlows {
public:
    virtual ~ITutorialAnalyticsFlows() = default;
    /// The first runner, or null when the level holds none.
    virtual std::shared_ptr<ITutorialAnalyticsFlow> FindFirstFlow() = 0;
};

} // namespace Tarnvale::Services::Analytics

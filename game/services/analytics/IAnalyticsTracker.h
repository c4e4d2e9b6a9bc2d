#pragma once

#include "engine/rx/IDisposable.h"

namespace Tarnvale::Services::Analytics {

/// One analytics tracker of a level: the level start-up calls Run once, as its last step, in
/// binding order; Dispose ends its subscriptions when the level's object scope ends.
class IAnalyticsTracker : public Engine::IDisposable {
public:
    virtual void Run() = 0;
};

} // namespace Tarnvale::Services::Analytics

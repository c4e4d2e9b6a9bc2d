#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/IDisposable.h"

namespace Tarnvale::Services::Ads {
struct InterstitialConfig;
}

namespace Tarnvale::Services::Ratings {

/// The rate-us prompt: when it opens, and its saved state. Main thread only.
class IRateUsService : public Engine::IDisposable {
public:
    /// Waits once per level load, then opens the screen; ends at once when the prompt is done or
    /// put off.
    virtual Engine::Task<> Run(Engine::CancellationToken ct) = 0;
    /// Opens the store page (the store app's page, else the web page), then WasShown. The token
    /// is not used.
    virtual void RequestReview(Engine::CancellationToken ct) = 0;
    /// A star was pressed: the prompt never comes again.
    virtual void WasShown() = 0;
    /// Put off for a number of sessions.
    virtual void Later() = 0;
    virtual const Ads::InterstitialConfig& RateUsConfig() const = 0;
    /// Opens the screen now, whatever the saved state.
    virtual void TestShow() = 0;
};

/// How the prompt opens its screen; start-up implements it over the HUD.
class IRateUsScreenOpener {
public:
    virtual ~IRateUsScreenOpener() = default;
    virtual void ShowRateUs(IRateUsService& service) = 0;
};

} // namespace Tarnvale::Services::Ratings

#pragma once

#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/rx/IDisposable.h"

namespace Tarnvale::Localization {

/// The game's choice of language. Lives in the run-wide scope; start-up calls Run once before
/// the first level load; the pause screen reads Options and LocalizeIndex and calls LocaleSelected.
class ILocalizationService : public Engine::IDisposable {
public:
    /// Builds Options and restores the stored locale (the package's own choice on a first run).
    virtual void Run() = 0;
    /// The language choice's entries, one per available locale, in the package's order.
    virtual const std::vector<std::string>& Options() const = 0;
    /// Selects the locale at `index`, stores it and reloads the current level (every call reloads).
    /// Throws ArgumentOutOfRangeException for an index outside Options, before anything changes.
    virtual Engine::Task<> LocaleSelected(int index) = 0;
    /// The stored locale index.
    virtual int LocalizeIndex() const = 0;
};

} // namespace Tarnvale::Localization

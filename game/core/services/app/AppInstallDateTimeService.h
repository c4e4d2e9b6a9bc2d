#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/di/Inject.h"
#include "engine/platform/IUtcClock.h"

namespace Tarnvale::Core {

class IPrefsService;

/// The moment of the app's first run, kept in the prefs as unix seconds.
class AppInstallDateTimeService {
public:
    using Inject = Engine::Inject<IPrefsService, Engine::IUtcClock>;

    /// `appInstallTimestampPrefsKey`: "AppInstallTimestamp" in the game.
    AppInstallDateTimeService(std::shared_ptr<IPrefsService> prefs, std::shared_ptr<Engine::IUtcClock> utcClock,
                              std::string appInstallTimestampPrefsKey);

    /// Reads the first-run moment, storing now as that moment when none is stored.
    void Run();
    /// The first-run moment in UTC. In the first run it keeps now's fraction of a second; later
    /// runs read whole seconds. A stored text that is no number reads as 1970-01-01 00:00.
    Engine::IUtcClock::TimePoint GetAppInstallUtcDateTime();

private:
    std::shared_ptr<IPrefsService> _prefs;
    std::shared_ptr<Engine::IUtcClock> _utcClock;
    std::string _key;
    std::optional<Engine::IUtcClock::TimePoint> _installDateTimeOffsetUtc;
};

} // namespace Tarnvale::Core

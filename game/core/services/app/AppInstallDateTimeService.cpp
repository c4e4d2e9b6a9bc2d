/*
 * Gives the moment of the first run from memory, from the prefs or from the clock, in that order.
 * The clock is read only when the prefs lack the key, and that reading is stored at once for later
 * runs to find.
 */
#include "game/core/services/app/AppInstallDateTimeService.h"

#include <chrono>
#include <cmath>
#include <cstdint>

#include "game/core/services/prefs/IPrefsService.h"

namespace Tarnvale::Core {

AppInstallDateTimeService::AppInstallDateTimeService(std::shared_ptr<IPrefsService> prefs,
                                                     std::shared_ptr<Engine::IUtcClock> utcClock,
                                                     std::string appInstallTimestampPrefsKey)
    : _prefs(std::move(prefs)), _utcClock(std::move(utcClock)), _key(std::move(appInstallTimestampPrefsKey)) {}

void AppInstallDateTimeService::Run() {
    if (!_installDateTimeOffsetUtc)
        GetAppInstallUtcDateTime();
}

Engine::IUtcClock::TimePoint AppInstallDateTimeService::GetAppInstallUtcDateTime() {
    if (_installDateTimeOffsetUtc)
        return *_installDateTimeOffsetUtc;
    using namespace std::chrono;
    if (_prefs->HasKey(_key)) {
        std::int64_t stored = _prefs->GetLong(_key, 0);
        // Seconds the clock cannot hold (past the year 2262) read as a text that is no number does:
        // the conversion would overflow.
        constexpr auto kMostSeconds = duration_cast<seconds>(Engine::IUtcClock::TimePoint::duration::max()).count();
        // Values out of range on either side become 0, the 1970 epoch, before the conversion to a
        // TimePoint.
        if (stored > kMostSeconds || stored < -kMostSeconds)
            stored = 0;
        _installDateTimeOffsetUtc = Engine::IUtcClock::TimePoint(seconds(stored));
    } else {
        auto now = _utcClock->UtcNow();
        // Unix seconds round down, also before 1970.
        _prefs->SetLong(_key, floor<seconds>(now.time_since_epoch()).count());
        // The cached value keeps the fraction that the stored one loses: 100.7 s is stored as 100,
        // and -0.5 s as -1.
        _installDateTimeOffsetUtc = now;
    }
    return *_installDateTimeOffsetUtc;
}

} // namespace Tarnvale::Core

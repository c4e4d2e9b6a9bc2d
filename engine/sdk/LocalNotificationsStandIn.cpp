/*
 * Turns notification calls into call-log lines and hands out increasing ids. The constructor loads
 * the last id from the state file; each send raises it, saves it, and only then records the call
 * and returns the id. Trouble with the state file is logged rather than thrown.
 */
#include "engine/sdk/LocalNotificationsStandIn.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/sdk/SdkCallLog.h"

namespace Engine {

namespace {
// Formats whole seconds; only the UTC form ends in Z, and the local form carries no offset. The
// Unix epoch gives 1970-01-01T00:00:00Z in UTC and 1970-01-01T02:00:00 in a zone two hours ahead.
std::string FormatTime(std::chrono::system_clock::time_point time, bool local) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm parts{};
    if (local)
        localtime_r(&seconds, &parts);
    else
        gmtime_r(&seconds, &parts);
    char text[32] = {};
    std::strftime(text, sizeof text, local ? "%Y-%m-%dT%H:%M:%S" : "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}
} // namespace

LocalNotificationsStandIn::LocalNotificationsStandIn(std::shared_ptr<SdkCallLog> log, std::filesystem::path stateFile)
    : _log(std::move(log)), _stateFile(std::move(stateFile)) {
    if (!_log)
        throw ArgumentNullException("log");
    // The error_code overload keeps exists from throwing. A missing file is the normal first run,
    // so ids start at 1 without an error line.
    std::error_code error;
    if (!std::filesystem::exists(_stateFile, error))
        return;
    try {
        std::ifstream in(_stateFile);
        const auto state = nlohmann::json::parse(in);
        // Broken JSON, a missing key, a value that is no number and a negative one all end in the
        // handler below. _lastId is assigned only after the checks, so it stays 0 then.
        const int lastId = state.at("last_id").get<int>();
        if (lastId < 0)
            throw std::out_of_range("negative last_id");
        _lastId = lastId;
    } catch (const std::exception& e) {
        Log::Error("[Notifications] {} is unreadable ({}); ids start again from 1", _stateFile.string(), e.what());
    }
}

// Leaves no state behind: SendNotification writes its channelId as given, without looking for a
// registered channel.
void LocalNotificationsStandIn::RegisterChannel(const LocalNotificationChannel& channel) {
    _log->Record("RegisterChannel", {{"id", channel.Id},
                                     {"name", channel.Name},
                                     {"description", channel.Description},
                                     {"group", channel.Group},
                                     {"importance", channel.Importance},
                                     {"can_bypass_dnd", channel.CanBypassDnd},
                                     {"can_show_badge", channel.CanShowBadge},
                                     {"enable_lights", channel.EnableLights},
                                     {"enable_vibration", channel.EnableVibration},
                                     {"vibration_pattern", channel.VibrationPattern},
                                     {"lock_screen_visibility", channel.LockScreenVisibility}});
}

int LocalNotificationsStandIn::SendNotification(const LocalNotification& notification, const std::string& channelId) {
    const int id = ++_lastId;
    // Saved before the id is handed out, so the next run continues after it: with 7 in the file,
    // the first send saves and returns 8.
    SaveState();
    _log->Record("SendNotification", {{"id", id},
                                      {"channel", channelId},
                                      {"title", notification.Title},
                                      {"text", notification.Text},
                                      {"small_icon", notification.SmallIcon},
                                      {"large_icon", notification.LargeIcon},
                                      {"fire_time_local", FormatTime(notification.FireTime, true)},
                                      {"fire_time_utc", FormatTime(notification.FireTime, false)},
                                      {"show_in_foreground", notification.ShowInForeground}});
    return id;
}

void LocalNotificationsStandIn::SaveState() const {
    std::error_code error;
    // A bare file name has no folder to make. The error is not read here: without the folder the
    // stream below fails to open, and the test of out logs that.
    if (_stateFile.has_parent_path())
        std::filesystem::create_directories(_stateFile.parent_path(), error);
    std::ofstream out(_stateFile, std::ios::trunc);
    out << nlohmann::json{{"last_id", _lastId}}.dump();
    if (!out)
        Log::Error("[Notifications] Could not write {}", _stateFile.string());
}

} // namespace Engine

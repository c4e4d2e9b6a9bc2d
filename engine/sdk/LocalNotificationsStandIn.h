#pragma once

#include <filesystem>
#include <memory>

#include "engine/sdk/ILocalNotificationsSdk.h"

namespace Engine {

class SdkCallLog;

/// The local notifications on the desktop: shows nothing, records one line per call in
/// "notifications.jsonl" (the channel record; each notification with its fire time in local time
/// and UTC). Ids grow from 1 and the last one is kept in `stateFile`, so ids stay unique across
/// runs; an unreadable state file restarts the count with an error line.
class LocalNotificationsStandIn final : public ILocalNotificationsSdk {
public:
    static constexpr const char* LogName = "notifications";
    static constexpr const char* StateFileName = "notifications_state.json";

    LocalNotificationsStandIn(std::shared_ptr<SdkCallLog> log, std::filesystem::path stateFile);

    void RegisterChannel(const LocalNotificationChannel& channel) override;
    int SendNotification(const LocalNotification& notification, const std::string& channelId) override;

    int LastId() const { return _lastId; }

private:
    void SaveState() const;

    std::shared_ptr<SdkCallLog> _log;
    std::filesystem::path _stateFile;
    int _lastId = 0;
};

} // namespace Engine

#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace Engine {

/// A notification channel as the device keeps it.
struct LocalNotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    std::string Group;
    /// 0 none, 2 low, 3 default, 4 high.
    int Importance = 3;
    bool CanBypassDnd = false;
    bool CanShowBadge = false;
    bool EnableLights = false;
    bool EnableVibration = false;
    std::vector<long long> VibrationPattern;
    /// -1 secret, 0 private, 1 public.
    int LockScreenVisibility = 0;
};

/// One scheduled notification; it fires once at FireTime.
struct LocalNotification {
    std::string Title;
    std::string Text;
    std::string SmallIcon;
    std::string LargeIcon;
    std::chrono::system_clock::time_point FireTime;
    bool ShowInForeground = false;
};

/// The device's local notifications: channels and notifications scheduled on them. Main thread.
class ILocalNotificationsSdk {
public:
    virtual ~ILocalNotificationsSdk() = default;
    virtual void RegisterChannel(const LocalNotificationChannel& channel) = 0;
    /// Schedules `notification` on `channelId`; returns its id.
    virtual int SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;
};

} // namespace Engine

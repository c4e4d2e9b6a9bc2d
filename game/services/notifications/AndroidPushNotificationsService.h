#pragma once

#include <memory>
#include <string_view>

#include "engine/di/Inject.h"
#include "engine/sdk/ILocalNotificationsSdk.h"
#include "game/services/notifications/IPushNotificationService.h"

namespace Engine {
class IUtcClock;
}

namespace Tarnvale::Persistence {
class SharedPersistenceService;
}

namespace Tarnvale::Services::Notifications {

class PushNotificationDataBase;
class PushNotificationsData;

/// Schedules the game's local notifications on its one channel: the delay entries once per
/// installation (their name hashes are kept in the shared save, and saved at once so a restart
/// does not schedule them again), and one reminder per request of a timed building.
class AndroidPushNotificationsService final : public IPushNotificationService {
public:
    static constexpr const char* ChannelId = "channels_tarnvale_post_id";

    using Inject = Engine::Inject<PushNotificationsData, Persistence::SharedPersistenceService,
                                  Engine::ILocalNotificationsSdk, Engine::IUtcClock>;
    using Interfaces = Engine::Interfaces<IPushNotificationService>;

    AndroidPushNotificationsService(std::shared_ptr<PushNotificationsData> data,
                                    std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                                    std::shared_ptr<Engine::ILocalNotificationsSdk> sdk,
                                    std::shared_ptr<Engine::IUtcClock> clock);

    void Init(Engine::CancellationToken ct) override;
    void RegisterUnlockNotification(const Persistence::PersistenceId& unlockId, float delay) override;
    void RegisterCraftNotification(const Persistence::PersistenceId& craftBuildingId, float delay) override;
    void RegisterUpgradeNotification(float delay) override;

    /// The game's channel record.
    static Engine::LocalNotificationChannel Channel();
    /// The saved hash of an entry's name: two lanes over its UTF-16 units, 32-bit wrap.
    static int NameHash(std::string_view utf8Name);

private:
    int Send(PushNotificationDataBase& entry, float delay);

    std::shared_ptr<PushNotificationsData> _data;
    std::shared_ptr<Persistence::SharedPersistenceService> _sharedPersistenceService;
    std::shared_ptr<Engine::ILocalNotificationsSdk> _sdk;
    std::shared_ptr<Engine::IUtcClock> _clock;
    Engine::LocalNotificationChannel _channel;
};

} // namespace Tarnvale::Services::Notifications

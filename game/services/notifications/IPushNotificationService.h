#pragma once

#include "engine/async/Cancellation.h"
#include "game/persistence/PersistenceId.h"

namespace Tarnvale::Services::Notifications {

/// The local notifications: the channel, and the reminders the timed buildings schedule when a
/// run starts. Ids compare by GUID (a world-object id is one). A reminder with no authored entry
/// for it schedules nothing. Main thread only.
class IPushNotificationService {
public:
    virtual ~IPushNotificationService() = default;
    virtual void Init(Engine::CancellationToken ct) = 0;
    /// The reminder of the unlock `unlockId`, `delay` seconds from now.
    virtual void RegisterUnlockNotification(const Persistence::PersistenceId& unlockId, float delay) = 0;
    /// The reminder of the craft building `craftBuildingId`, `delay` seconds from now.
    virtual void RegisterCraftNotification(const Persistence::PersistenceId& craftBuildingId, float delay) = 0;
    /// The weapon-upgrade reminder, `delay` seconds from now.
    virtual void RegisterUpgradeNotification(float delay) = 0;
};

} // namespace Tarnvale::Services::Notifications

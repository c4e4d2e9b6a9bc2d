/*
 * Turns notification requests into text entries in the shared call log, scheduling nothing. Each
 * Register call joins its own name, the object's id where it has one, and the delay into one
 * string. The StandinService base then adds the service name in front and stores the result.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/di/Inject.h"
#include "engine/text/NumberText.h"
#include "game/startup/standins/StandinService.h"
#include "game/world/IPushNotificationService.h"

namespace Tarnvale::Standins {

/// Least form of the notifications: no channel, no reminder; each call is recorded with its id and
/// delay.
class PushNotificationService : public StandinService, public World::IPushNotificationService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<World::IPushNotificationService>;
    explicit PushNotificationService(std::shared_ptr<StandinCallLog> log)
        : StandinService(std::move(log), "PushNotificationService") {}
    void Init(Engine::CancellationToken) override { Record("Init"); }
    void RegisterUnlockNotification(const World::WorldObjectId& unlockId, float delay) override {
        // The joined string is a temporary that lives until the end of this statement. That is
        // long enough, because the log builds its own string before Record returns.
        Record(("RegisterUnlockNotification " + unlockId.ToString() + " " + DelayText(delay)).c_str());
    }
    void RegisterCraftNotification(const World::WorldObjectId& craftBuildingId, float delay) override {
        Record(("RegisterCraftNotification " + craftBuildingId.ToString() + " " + DelayText(delay)).c_str());
    }
    // Upgrades carry no object id, so the entry has two parts where the unlock and craft entries
    // have three.
    void RegisterUpgradeNotification(float delay) override {
        Record(("RegisterUpgradeNotification " + DelayText(delay)).c_str());
    }

private:
    static std::string DelayText(float delay) { return Engine::NumberText::Format(delay, ""); }
};

} // namespace Tarnvale::Standins

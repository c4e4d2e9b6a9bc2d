/*
 * Checks the authored notification data, then binds it together with the Android service that
 * schedules from it. A missing data asset stops the installation, while faulty entries are only
 * logged.
 */
#include "game/services/notifications/PushNotificationsInstaller.h"

#include <string>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/core/ids/Guid.h"
#include "engine/platform/IUtcClock.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/services/notifications/AndroidPushNotificationsService.h"
#include "game/services/notifications/PushNotificationsData.h"

namespace Tarnvale::Services::Notifications {

namespace {
bool IsGuid(const std::string& text) { return Core::Guid::TryParse(text).has_value(); }
} // namespace

int ReportBadEntries(const PushNotificationsData& data) {
    int bad = 0;
    for (const auto& entry : data.Entries()) {
        // A null entry has no name or texts to inspect, so the log names just the asset and the
        // other checks are skipped.
        if (!entry) {
            Engine::Log::Error("[Notifications] {} lists an empty entry", data.Name());
            ++bad;
            continue;
        }
        if (entry->HasNoTexts()) {
            Engine::Log::Error("[Notifications] {} (in {}) has neither a title nor a text", entry->Name(), data.Name());
            ++bad;
        }
        // The casts give null for other kinds, so delay and upgrade entries pass without a GUID.
        // The text check above does not end the pass: an unlock entry with no texts and the id
        // "abc" is logged twice and adds 2.
        const auto* unlock = dynamic_cast<const UnlockPushNotificationData*>(entry.get());
        const auto* craft = dynamic_cast<const CraftPushNotificationData*>(entry.get());
        if ((unlock && !IsGuid(unlock->UnlockIdText())) || (craft && !IsGuid(craft->CraftBuildingIdText()))) {
            Engine::Log::Error("[Notifications] {} (in {}) names no building GUID", entry->Name(), data.Name());
            ++bad;
        }
    }
    return bad;
}

const Engine::FieldList<PushNotificationsInstaller>& PushNotificationsInstaller::Fields() {
    static const Engine::FieldList<PushNotificationsInstaller> fields =
        Engine::FieldList<PushNotificationsInstaller>("PushNotificationsInstaller")
            .Field("_data", &PushNotificationsInstaller::_data);
    return fields;
}

void PushNotificationsInstaller::InstallBindings(Engine::DiContainer& container) {
    // Thrown before anything is bound, and before the report dereferences the pointer.
    if (!_data)
        throw Engine::InvalidOperationException("PushNotificationsInstaller needs its _data");
    // The count is dropped, so bad entries do not keep the service from being bound.
    ReportBadEntries(*_data);
    auto data = _data;
    container.Bind<PushNotificationsData>().FromInstance(data);
    // The first type in the service's Inject list is the data bound above; the storage, SDK and
    // clock have to be bound elsewhere.
    container.BindInterfacesAndSelfTo<AndroidPushNotificationsService>();
}

} // namespace Tarnvale::Services::Notifications

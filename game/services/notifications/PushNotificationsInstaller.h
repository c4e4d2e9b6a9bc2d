#pragma once

#include <memory>

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Services::Notifications {

class PushNotificationsData;

/// The run-wide local notifications: `AndroidPushNotificationsService` over the authored `_data`.
/// Entries without any title and text are logged by name; they still schedule.
class PushNotificationsInstaller : public Engine::ComponentInstaller {
public:
    PushNotificationsInstaller() = default;
    PushNotificationsInstaller(const PushNotificationsInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    /// Authoring, for scopes made by code.
    void SetData(std::shared_ptr<PushNotificationsData> data) { _data = std::move(data); }

    static const Engine::FieldList<PushNotificationsInstaller>& Fields();

private:
    std::shared_ptr<PushNotificationsData> _data;
};

/// Logs every entry of `data` that has neither a title nor a text, and every unlock or craft
/// entry whose id is no GUID; returns how many it logged.
int ReportBadEntries(const PushNotificationsData& data);

} // namespace Tarnvale::Services::Notifications

/*
 * Pairs a one-call notification contract with a class that only logs the call, so nothing is
 * scheduled on the device.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// The local notifications.
class IPushNotificationService {
public:
    virtual ~IPushNotificationService() = default;
    virtual void Init(Engine::CancellationToken ct) = 0;
};

/// Least form: no channel, no reminder.
class PushNotificationService : public StandinService, public IPushNotificationService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<IPushNotificationService>;
    explicit PushNotificationService(std::shared_ptr<StandinCallLog> log)
        : StandinService(std::move(log), "PushNotificationService") {}
    // The token goes unused since the work is over when Init returns; with a null log the base
    // skips the entry.
    void Init(Engine::CancellationToken) override { Record("Init"); }
};

} // namespace Tarnvale::Standins

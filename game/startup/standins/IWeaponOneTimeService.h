/*
 * Lets a caller await both phases of the temporary-weapon offers, Init and RunAsync, while each
 * phase does no more than add its entry to the shared log.
 */
#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// The temporary-weapon offers of a level.
class IWeaponOneTimeService {
public:
    virtual ~IWeaponOneTimeService() = default;
    virtual Engine::Task<> Init(Engine::CancellationToken ct) = 0;
    virtual Engine::Task<> RunAsync(Engine::CancellationToken ct) = 0;
};

/// Least form: no offer.
class WeaponOneTimeService : public StandinService, public IWeaponOneTimeService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<IWeaponOneTimeService>;
    explicit WeaponOneTimeService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "WeaponOneTimeService") {}
    // RecordAsync is a coroutine that takes the call name as a bare pointer, so pass a string
    // literal: it outlives the task, which a temporary string's buffer might not.
    Engine::Task<> Init(Engine::CancellationToken) override { return RecordAsync("Init"); }
    Engine::Task<> RunAsync(Engine::CancellationToken) override { return RecordAsync("RunAsync"); }
};

} // namespace Tarnvale::Standins

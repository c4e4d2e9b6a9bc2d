/*
 * Runs the damage booster as one endless loop: wait until the player owns the weapon type, offer
 * the boost for ShowTime, run it for ActiveTime if taken, pause, and offer again. DamageBoost only
 * sets the active countdown, and the loop notices it on its next frame. Countdowns use frame time,
 * while the start of each window is saved as a UTC stamp, so a later run can resume a window with
 * what is left of it.
 */
#include "game/buildings/boosters/DamageBooster.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "game/buildings/boosters/BoosterPlayer.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/time/TimeService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/persistence/catalogue/BoosterPersistentComponents.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::Gameplay::Buildings {

namespace {
// Marks a window that is not open. The checks compare with zero, so a stamp of 0 also counts as
// none.
constexpr double kNoStamp = -1;
}

DamageBooster::DamageBooster(DamageBoosterArgs args, std::shared_ptr<BoosterPlayer> player,
                             std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                             std::shared_ptr<Core::TimeService> time,
                             std::shared_ptr<Core::IConfigsService> configsService)
    : _args(std::move(args)), _player(std::move(player)), _sharedPersistenceService(std::move(sharedPersistenceService)),
      _time(std::move(time)), _configsService(std::move(configsService)) {}

DamageBooster::~DamageBooster() {
    Clear();
}

// Must finish before Run: the loop dereferences _weaponTypeId and _component unchecked. A missing
// booster id or weapon type throws here, naming the config.
void DamageBooster::Init() {
    _boosterConfig = Core::ConfigsServiceExtension::Get<DamageBoosterConfig>(*_configsService, _args.ConfigId);
    if (!_args.BoosterId)
        throw Engine::InvalidOperationException("The damage booster (config " + _args.ConfigId + ") has no BoosterId.");
    if (!_args.WeaponTypeId || !_args.WeaponTypeId->Id())
        throw Engine::InvalidOperationException("The damage booster (config " + _args.ConfigId +
                                                ") has no WeaponTypeId.");
    _weaponTypeId = _args.WeaponTypeId->Id();
    const auto id = GetBoosterId();
    // An existing record keeps its stamps, which SetBoosterTime later resumes from; only a new one
    // is set to no stamps.
    if (Persistence::PersistenceServiceExtension::TryGetComponent(*_sharedPersistenceService, id, _component))
        return;
    _component = Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::DamageBoosterPersistentComponent>(*_sharedPersistenceService, id);
    _component->StartBoostShowTime = kNoStamp;
    _component->StartBoostActiveTime = kNoStamp;
    _component->RequestSave();
}

void DamageBooster::Run() {
    // Ends a loop already running, so two loops never count down the same fields.
    Clear();
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    RunAsync(_cts->Token()).Forget();
}

// Stops the loop without touching the saved stamps, so an open window can still be resumed.
void DamageBooster::Clear() {
    if (!_cts)
        return;
    _cts->Cancel();
    _cts->Dispose();
    _cts.reset();
}

// Has an effect only while the offer is open; between offers _showTimeLeft is 0 and the call is
// ignored.
void DamageBooster::DamageBoost() {
    if (_showTimeLeft > 0)
        _activeTimeLeft = static_cast<float>(_boosterConfig.ActiveTime);
}

// The result is a multiplier, so 1 means no boost; a null or different weapon type gets 1 as well.
int DamageBooster::GetDamageBoost(const World::WorldObjectId* weaponTypeId) const {
    if (_activeTimeLeft > 0 && weaponTypeId && _weaponTypeId && weaponTypeId->Equals(*_weaponTypeId))
        return _boosterConfig.DamageBoostMultiplier;
    return 1;
}

void DamageBooster::SetShowStamp(double value) {
    _component->StartBoostShowTime = value;
    _component->RequestSave();
}

void DamageBooster::SetActiveStamp(double value) {
    _component->StartBoostActiveTime = value;
    _component->RequestSave();
}

Engine::Task<> DamageBooster::RunAsync(Engine::CancellationToken ct) {
    // Without a player OwnsWeaponType is false, so this also waits for the player to appear.
    while (!_player->OwnsWeaponType(*_weaponTypeId))
        co_await Engine::Yield(ct);
    _isRunning = true;
    // Picked before the flag below is set, so the very first run uses FirstDelay and later ones
    // StartDelay.
    float startDelay =
        static_cast<float>(_component->ItWasStarting ? _boosterConfig.StartDelay : _boosterConfig.FirstDelay);
    if (!_component->ItWasStarting) {
        _component->ItWasStarting = true;
        _component->RequestSave();
    }
    // A resumed window must go on at once, so the start delay is dropped.
    if (!SetBoosterTime())
        startDelay = 0;
    if (startDelay > 0)
        co_await Engine::Delay(startDelay, ct);
    for (;;) {
        co_await Engine::Yield(ct);
        // A negative startDelay marks every pass after the first. With StartDelay 30 and
        // TimeToAvailability 60, the first offer comes after 30 seconds, and each later one 60
        // seconds after the previous work ended.
        float pause = startDelay < 0 ? static_cast<float>(_boosterConfig.TimeToAvailability) : 0.0f;
        while (pause > 0) {
            co_await Engine::Yield(ct);
            pause -= _time->GetDeltaTime();
        }
        startDelay = -1;
        co_await WorkAsync(ct);
    }
}

// Restores the countdown of a saved window and returns false when there is one to resume. The
// active window is checked first, as a taken boost outranks an offer. With ActiveTime 60, a stamp
// of 1000 and a clock at 1020, 40 seconds are left; at 1070 the result is -10, so the stamp is
// cleared.
bool DamageBooster::SetBoosterTime() {
    const double now = _time->GetUtcTime();
    const auto activeTime = static_cast<float>(_boosterConfig.ActiveTime);
    const auto showTime = static_cast<float>(_boosterConfig.ShowTime);
    if (_component->StartBoostActiveTime > 0) {
        const double elapsed = now - _component->StartBoostActiveTime;
        if (elapsed > 0) {
            _activeTimeLeft = static_cast<float>(activeTime - elapsed);
            if (_activeTimeLeft > 0 && _activeTimeLeft < activeTime)
                return false;
        }
        // A window long over, or stamped later than now (the clock moved back): nothing to resume.
        _activeTimeLeft = 0;
        SetActiveStamp(kNoStamp);
    }
    if (_component->StartBoostShowTime <= 0)
        return true;
    const double elapsed = now - _component->StartBoostShowTime;
    if (elapsed <= 0)
        return true;
    _showTimeLeft = static_cast<float>(showTime - elapsed);
    if (_showTimeLeft > 0 && _showTimeLeft < showTime)
        return false;
    _showTimeLeft = 0;
    SetShowStamp(kNoStamp);
    return true;
}

Engine::Task<> DamageBooster::WorkAsync(Engine::CancellationToken ct) {
    // A resumed offer keeps its first stamp, so resuming again does not lengthen it.
    if (_component->StartBoostShowTime <= 0)
        SetShowStamp(_time->GetUtcTime());
    if (_showTimeLeft <= 0)
        _showTimeLeft = static_cast<float>(_boosterConfig.ShowTime);
    bool taken = false;
    // The second condition lets a resumed boost in even when ShowTime is 0.
    while (_showTimeLeft > 0 || _activeTimeLeft > 0) {
        co_await Engine::Yield(ct);
        _showTimeLeft -= _time->GetDeltaTime();
        if (_activeTimeLeft > 0) {
            taken = true;
            break;
        }
    }
    if (taken) {
        // Set only when empty: a resumed boost keeps its original start. The fields are written
        // directly so that one save request covers all three changes.
        if (_component->StartBoostActiveTime <= 0)
            _component->StartBoostActiveTime = _time->GetUtcTime();
        _component->StartBoostShowTime = kNoStamp;
        _component->IsFirstDamageBoost = true;
        _component->RequestSave();
        _onDamageBoosted.OnNext(true);
        while (_activeTimeLeft > 0) {
            co_await Engine::Yield(ct);
            _activeTimeLeft -= _time->GetDeltaTime();
        }
        // The countdown is already at or below 0 here, so listeners that call GetDamageBoost on
        // this event get 1.
        _onDamageBoosted.OnNext(false);
        _activeTimeLeft = 0;
    }
    // Clearing both stamps and the show countdown makes the next pass open a fresh window. After a
    // taken offer _showTimeLeft may still be above 0, which would shorten the next offer and let
    // DamageBoost work during the pause.
    _component->StartBoostShowTime = kNoStamp;
    _component->StartBoostActiveTime = kNoStamp;
    _component->RequestSave();
    _showTimeLeft = 0;
}

} // namespace Tarnvale::Gameplay::Buildings

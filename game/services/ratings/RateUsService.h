#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "engine/platform/IUtcClock.h"
#include "game/persistence/PersistenceId.h"
#include "game/services/ratings/IRateUsService.h"

namespace Engine {
class IStorePage;
class PlayerLoop;
} // namespace Engine

namespace Tarnvale::Persistence {
class RateUsPersistentComponent;
class SharedPersistenceService;
} // namespace Tarnvale::Persistence

namespace Tarnvale::Consumables {
class ConsumablesData;
}

namespace Tarnvale::Services::Ads {
class IInterstitialRateUs;
struct InterstitialConfig;
} // namespace Tarnvale::Services::Ads

namespace Tarnvale::Services::Ratings {

/// The scene's saved object of the prompt (the same one the ad-mediation start counts sessions on).
struct RateUsArgs {
    Persistence::PersistenceId RateUsId;
};

/// The store page's addresses: each prefix followed by the application's identifier.
struct StorePageAddress {
    std::string DeepLinkPrefix;
    std::string WebPrefix;
    std::string ApplicationIdentifier;
};

/// Opens the rate-us screen once the player has spent the required time in a level (polled once a
/// second on the UTC clock) unless a star was pressed before or a "later" is not yet old enough in
/// sessions. Plain assignments to the saved state reach the disk with the next shared save.
class RateUsService final : public IRateUsService {
public:
    static constexpr double kUpdateIntervalSeconds = 1.0;

    RateUsService(std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService, RateUsArgs args,
                  std::shared_ptr<IRateUsScreenOpener> opener, std::shared_ptr<Ads::IInterstitialRateUs> interstitialRateUs,
                  std::shared_ptr<Engine::IStorePage> storePage, std::shared_ptr<Engine::IUtcClock> clock,
                  std::shared_ptr<Engine::PlayerLoop> loop, StorePageAddress address);

    Engine::Task<> Run(Engine::CancellationToken ct) override;
    void RequestReview(Engine::CancellationToken ct) override;
    void WasShown() override;
    void Later() override;
    const Ads::InterstitialConfig& RateUsConfig() const override;
    void TestShow() override;
    void Dispose() override {}

    /// The level's catalogue, against which each run checks the configured rewards (none: no check).
    void SetCatalogue(std::shared_ptr<const Consumables::ConsumablesData> catalogue) { _catalogue = std::move(catalogue); }
    /// Logs each rate-us reward whose consumable the catalogue lacks, naming the config record;
    /// returns how many. The prompt still runs: such a reward is skipped when given.
    static int ReportUnknownRewards(const Ads::InterstitialConfig& config, const Consumables::ConsumablesData& catalogue);

    /// Letters, digits, dots and underscores only: an identifier that could add a query key, a
    /// fragment or a path to the store address is never opened.
    static bool IsValidApplicationIdentifier(const std::string& identifier);
    /// The two addresses RequestReview may open, in order.
    std::string DeepLinkAddress() const { return _address.DeepLinkPrefix + _address.ApplicationIdentifier; }
    std::string WebAddress() const { return _address.WebPrefix + _address.ApplicationIdentifier; }

private:
    Persistence::RateUsPersistentComponent& State();
    double RequiredSeconds();

    std::shared_ptr<Persistence::SharedPersistenceService> _sharedPersistenceService;
    Persistence::PersistenceId _persistenceId;
    std::shared_ptr<IRateUsScreenOpener> _opener;
    std::shared_ptr<Ads::IInterstitialRateUs> _interstitialRateUs;
    std::shared_ptr<Engine::IStorePage> _storePage;
    std::shared_ptr<Engine::IUtcClock> _clock;
    std::shared_ptr<Engine::PlayerLoop> _loop;
    StorePageAddress _address;
    std::shared_ptr<const Consumables::ConsumablesData> _catalogue;
    std::shared_ptr<Persistence::RateUsPersistentComponent> _rateUsPersistent;
    Engine::IUtcClock::TimePoint _lastShowedTime{};
};

} // namespace Tarnvale::Services::Ratings

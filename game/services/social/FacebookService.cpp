/*
 * Starts the social SDK and turns paid adverts into app events and batched purchases. Init must
 * come first: it fetches the stored buffer that SendAdRevenue appends to. Because that buffer
 * lives in shared persistence, a batch begun in one run can be completed in another if the storage
 * was saved in between.
 */
#include "game/services/social/FacebookService.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Log.h"
#include "game/persistence/PersistenceServiceExtension.h"

namespace Tarnvale::Services::Social {

FacebookService::FacebookService(std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistence,
                                 std::shared_ptr<Engine::ISocialSdk> sdk, FacebookArgs args)
    : _args(std::move(args)), _sharedPersistence(std::move(sharedPersistence)), _sdk(std::move(sdk)) {}

void FacebookService::Init() {
    // Fetched before the early return below, so an SDK that is already initialised still leaves
    // the service with a buffer.
    _persistentComponent = Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::FacebookPersistentComponent>(
        *_sharedPersistence, _args.FacebookId);
    if (_sdk->IsInitialized())
        return;
    // The callback captures this copy rather than the service, so it stays valid if the service is
    // destroyed first.
    auto sdk = _sdk;
    _sdk->Initialize([sdk] {
        if (sdk->IsInitialized())
            sdk->ActivateApp();
        else
            Engine::Log::Error("[Facebook] The social SDK is not initialized");
    });
}

void FacebookService::SendAdRevenue(const Engine::AdMediationAdInfo& adInfo) {
    if (!_sdk->IsInitialized() || !_persistentComponent)
        return;
    // The floor applies to the event only: a revenue of 0.004 is reported as 0.01 but buffered as
    // 0.004.
    const double value = std::max(adInfo.Revenue, 0.01);
    _sdk->LogAppEvent("ad_revenue_max", static_cast<float>(value),
                      {{"value", value},
                       {"fb_num_items", 1},
                       {"fb_currency", std::string("USD")},
                       {"fb_content_type", adInfo.AdFormat},
                       {"fb_content_id", adInfo.NetworkName}});
    Engine::Log::Info("[Facebook] Ad revenue {} value {} (raw {}) from {}", adInfo.AdFormat, value, adInfo.Revenue,
                      adInfo.NetworkName);
    auto& amount = _persistentComponent->Amount;
    amount.push_back(adInfo.Revenue);
    // With 14 stored, this advert makes 15 and falls through to the purchase; a longer stored list
    // does too.
    if (static_cast<int>(amount.size()) < MAX_BUFFER_SIZE) {
        Engine::Log::Info("[Facebook] Buffered {} of {} revenues", amount.size(), MAX_BUFFER_SIZE);
        return;
    }
    // The 0.0 start keeps the sum in double; an int 0 would truncate at each step.
    const double sum = std::accumulate(amount.begin(), amount.end(), 0.0);
    _sdk->LogPurchase(static_cast<float>(sum), "USD",
                      {{"fb_num_items", static_cast<int>(amount.size())},
                       {"fb_currency", std::string("USD")},
                       {"fb_content_type", std::string("ad_revenue")}});
    Engine::Log::Info("[Facebook] Purchase of {} for {} revenues", sum, amount.size());
    // Cleared last, since the purchase and the log both read the count.
    amount.clear();
}

} // namespace Tarnvale::Services::Social

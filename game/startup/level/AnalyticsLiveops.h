/*
 * Lets the analytics activate a live-ops pack or show its offer by id, passing the request to the
 * live-ops service. Both calls return false when there is no such service.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/services/analytics/IAnalyticsLiveops.h"
#include "game/shop/liveops/ILiveopsService.h"

namespace Tarnvale::Startup {

/// The analytics' view of the level's live-ops packs (none activate in a level without them).
/// Level object scope; main thread.
class AnalyticsLiveops final : public Services::Analytics::IAnalyticsLiveops {
public:
    using Inject = Engine::Inject<Engine::Optional<Shop::Liveops::ILiveopsService>>;
    // Null is a valid argument, matching the Engine::Optional in Inject.
    explicit AnalyticsLiveops(std::shared_ptr<Shop::Liveops::ILiveopsService> liveopsService)
        : _liveopsService(std::move(liveopsService)) {}

    bool ActivatePack(const std::string& packId) override { return _liveopsService && _liveopsService->ActivatePack(packId); }
    bool ShowPackOffer(const std::string& packId) override {
        if (!_liveopsService)
            return false;
        // The service wants a definition and not an id, so the first definition with this id is
        // used. An unknown id ends in false.
        for (const auto& definition : _liveopsService->GetAllPackDefinitions()) {
            if (definition.PackId() != packId)
                continue;
            // The loop variable has to stay a reference: with a copy per iteration, this pointer
            // would dangle once the method returns.
            _liveopsService->ShowInAppOffer(Gameplay::Ui::ScreenOpenType::Auto, &definition);
            return true;
        }
        return false;
    }

private:
    std::shared_ptr<Shop::Liveops::ILiveopsService> _liveopsService;
};

} // namespace Tarnvale::Startup

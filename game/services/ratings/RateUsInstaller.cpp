/*
 * Binds the rate-us service through a factory that gathers its dependencies from the container
 * when it is called. The saved object's id is required at installation, whereas build settings,
 * application and consumables catalogue may be absent.
 */
#include "game/services/ratings/RateUsInstaller.h"

#include <string>

#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/Application.h"
#include "engine/platform/BuildSettings.h"
#include "engine/platform/IStorePage.h"
#include "engine/platform/IUtcClock.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/GameObject.h"
#include "game/consumables/ConsumablesData.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/services/ads/IInterstitialsRewardedAdsService.h"
#include "game/services/ratings/RateUsService.h"

namespace Tarnvale::Services::Ratings {

const Engine::FieldList<RateUsInstaller>& RateUsInstaller::Fields() {
    static const Engine::FieldList<RateUsInstaller> fields =
        Engine::FieldList<RateUsInstaller>("RateUsInstaller").Field("RateUsId", &RateUsInstaller::RateUsId);
    return fields;
}

void RateUsInstaller::InstallBindings(Engine::DiContainer& container) {
    // Checked before binding, with the object's path when there is one, as in "RateUsInstaller on
    // 'Level/Ui' needs its RateUsId".
    if (!RateUsId) {
        const std::string where = GetGameObject() ? " on '" + GetGameObject()->Path() + "'" : "";
        throw Engine::InvalidOperationException("RateUsInstaller" + where + " needs its RateUsId");
    }
    // Captured by value, so the factory does not need this installer to be alive when it runs.
    const RateUsArgs args{RateUsId->Id()};
    container.Bind<RateUsService, IRateUsService, Engine::IDisposable>().FromMethod([args](Engine::DiContainer& c) {
        // Without settings or application the prefixes or the identifier become empty strings. An
        // empty identifier fails IsValidApplicationIdentifier, and RequestReview then opens no
        // page.
        auto settings = c.TryResolve<Engine::BuildSettings>();
        const Engine::BuildSettings values = settings ? *settings : Engine::BuildSettings();
        auto application = c.TryResolve<Engine::Application>();
        StorePageAddress address{values.TryGet(DeepLinkPrefixSetting).value_or(""), values.TryGet(WebPrefixSetting).value_or(""),
                                 application ? application->ApplicationIdentifier() : std::string()};
        auto service = std::make_shared<RateUsService>(c.Resolve<Persistence::SharedPersistenceService>(), args,
                                                       c.Resolve<IRateUsScreenOpener>(), c.Resolve<Ads::IInterstitialRateUs>(),
                                                       c.Resolve<Engine::IStorePage>(), c.Resolve<Engine::IUtcClock>(),
                                                       c.Resolve<Engine::PlayerLoop>(), std::move(address));
        // A null catalogue is allowed: Run then leaves out its report of unknown rewards.
        service->SetCatalogue(c.TryResolve<Consumables::ConsumablesData>());
        return service;
    });
}

} // namespace Tarnvale::Services::Ratings

/*
 * Binds the run-wide advert services as factories that run when the container resolves them, so
 * build settings are read at that point and not during installation. The two saved-object ids are
 * the exception: they are checked and copied while installing.
 */
#include "game/services/ads/ApplovinInstaller.h"

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/BuildSettings.h"
#include "engine/reflect/FieldList.h"
#include "game/services/ads/ApplovinService.h"
#include "game/services/ads/ApplovinStartup.h"
#include "game/services/ads/InterstitialApplovinService.h"
#include "game/services/ads/InterstitialSharedTimeService.h"

namespace Tarnvale::Services::Ads {

namespace {
// Gives the fallback both when no BuildSettings is bound and when the named setting is absent. An
// ad unit id has no fallback of its own and becomes an empty string.
std::string Setting(Engine::DiContainer& c, const char* name, const std::string& fallback = "") {
    auto settings = c.TryResolve<Engine::BuildSettings>();
    return (settings ? *settings : Engine::BuildSettings()).TryGet(name).value_or(fallback);
}
} // namespace

const Engine::FieldList<ApplovinInstaller>& ApplovinInstaller::Fields() {
    static const Engine::FieldList<ApplovinInstaller> fields = Engine::FieldList<ApplovinInstaller>("ApplovinInstaller")
                                                                   .Field("InterstitialId", &ApplovinInstaller::InterstitialId)
                                                                   .Field("RateUsId", &ApplovinInstaller::RateUsId);
    return fields;
}

void ApplovinInstaller::InstallBindings(Engine::DiContainer& container) {
    // Both assets are dereferenced below for their ids, so a scene that lacks either one fails
    // here with a clear message.
    if (!InterstitialId || !RateUsId)
        throw Engine::InvalidOperationException("ApplovinInstaller needs its InterstitialId and RateUsId");
    container.Bind<IApplovinService, IRewardedAnalytics, Engine::IDisposable>().FromMethod([](Engine::DiContainer& c) {
        return c.Instantiate<ApplovinService>(Setting(c, RewardedAdUnitIdSetting));
    });
    container.Bind<IInterstitialApplovinService, IRewardedAnalytics, Engine::IDisposable>().FromMethod(
        [](Engine::DiContainer& c) {
            return c.Instantiate<InterstitialApplovinService>(Setting(c, InterstitialAdUnitIdSetting));
        });
    container.BindInterfacesAndSelfTo<InterstitialSharedTimeService>();
    ApplovinStartupArgs args{InterstitialId->Id(), RateUsId->Id(), ""};
    // The lambda owns its copy of args and is mutable because the platform name is filled in only
    // on resolving.
    container.Bind<IApplovinStartup>().FromMethod([args](Engine::DiContainer& c) mutable {
        args.PlatformName = Setting(c, PlatformNameSetting, "AdMediation");
        return c.Instantiate<ApplovinStartup>(args);
    });
    // Collects what is bound as IRewardedAnalytics, which includes both wrappers above; a further
    // implementation joins the sequence by being bound under that interface.
    container.Bind<std::vector<std::shared_ptr<IRewardedAnalytics>>>().FromMethod([](Engine::DiContainer& c) {
        return std::make_shared<std::vector<std::shared_ptr<IRewardedAnalytics>>>(c.ResolveAll<IRewardedAnalytics>());
    });
}

} // namespace Tarnvale::Services::Ads

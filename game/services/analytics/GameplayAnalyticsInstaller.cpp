/*
 * Binds the analytics trackers of one level in the order they run, followed by a list that gathers
 * them. The tutorial arguments are checked before the first binding, so a level set up without
 * them fails with nothing bound. The factories then run against the container that asks: one hands
 * the tutorial tracker its arguments, another gives the rewarded tracker a platform name read from
 * the build settings.
 */
#include "game/services/analytics/GameplayAnalyticsInstaller.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/BuildSettings.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/services/ads/ApplovinInstaller.h"
#include "game/services/analytics/GameplayPayloadAnalytics.h"
#include "game/services/analytics/RewardedAnalytics.h"

namespace Tarnvale::Services::Analytics {

const Engine::FieldList<GameplayAnalyticsInstaller>& GameplayAnalyticsInstaller::Fields() {
    static const Engine::FieldList<GameplayAnalyticsInstaller> fields =
        Engine::FieldList<GameplayAnalyticsInstaller>("GameplayAnalyticsInstaller")
            .Field("_tutorialAnalyticsArgs", &GameplayAnalyticsInstaller::_tutorialAnalyticsArgs);
    return fields;
}

void GameplayAnalyticsInstaller::InstallBindings(Engine::DiContainer& container) {
    if (!_tutorialAnalyticsArgs.TutorialAnalyticsId) {
        // The object's path joins the message when there is one, so the faulty level object can be
        // found.
        const std::string where = GetGameObject() ? " on '" + GetGameObject()->Path() + "'" : "";
        throw Engine::InvalidOperationException("GameplayAnalyticsInstaller" + where + " needs its TutorialAnalyticsId");
    }
    // The factory captures this copy instead of the installer, so it doesn't depend on the
    // installer when it runs.
    const TutorialAnalyticsArgs args = _tutorialAnalyticsArgs;
    container.Bind<TutorialAnalyticsTracker, IAnalyticsTracker, ITutorialAnalyticsTracker, Engine::IDisposable>().FromMethod(
        [args](Engine::DiContainer& c) { return c.Instantiate<TutorialAnalyticsTracker>(args); });
    container.Bind<IAnalyticsTracker, Engine::IDisposable>().FromMethod([](Engine::DiContainer& c) {
        // Build settings are optional: without them an empty set is asked, and a missing entry
        // gives "AdMediation".
        const auto settings = c.TryResolve<Engine::BuildSettings>();
        const std::string platform = (settings ? *settings : Engine::BuildSettings())
                                         .TryGet(Ads::ApplovinInstaller::PlatformNameSetting)
                                         .value_or("AdMediation");
        return c.Instantiate<RewardedAnalytics>(platform);
    });
    // Stays after the tutorial tracker, whose state this one reads for its payload.
    container.Bind<IAnalyticsTracker, Engine::IDisposable>().To<GameplayPayloadAnalytics>();
    container.Bind<std::vector<std::shared_ptr<IAnalyticsTracker>>>().FromMethod([](Engine::DiContainer& c) {
        return std::make_shared<std::vector<std::shared_ptr<IAnalyticsTracker>>>(c.ResolveAll<IAnalyticsTracker>());
    });
}

} // namespace Tarnvale::Services::Analytics

/*
 * Enters the services' classes into four registries, each under a string name: saved components,
 * scene components, data assets and run-wide installers. The first three functions fill a registry
 * handed in by the caller, while the installers go into a static one, so that function takes no
 * argument. The functions share no state and do not call each other.
 */
#include "game/services/ServicesRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/di/InstallerRegistry.h"
#include "game/persistence/PersistentComponentRegistry.inl"
#include "game/services/ads/AdsInstaller.h"
#include "game/services/ads/ApplovinInstaller.h"
#include "game/services/analytics/GameplayAnalyticsInstaller.h"
#include "game/services/analytics/app/GameAnalyticsStartup.h"
#include "game/services/attribution/AppsflyerStartup.h"
#include "game/services/cloud/FirebaseStartup.h"
#include "game/services/installers/ServicesInstallers.h"
#include "game/services/notifications/PushNotificationsData.h"
#include "game/services/notifications/PushNotificationsInstaller.h"
#include "game/services/ratings/RateUsInstaller.h"
#include "game/services/social/FacebookPersistentComponent.h"
#include "game/services/social/FacebookStartup.h"

namespace Tarnvale::Services {

// The string is given separately from the type, so renaming the class in code does not change the
// registered name. Changing the string does, and whatever looks the class up by the old name would
// no longer find it.
void RegisterServicesPersistentComponents(Persistence::PersistentComponentRegistry& registry) {
    registry.Register<Persistence::FacebookPersistentComponent>("FacebookPersistentComponent");
}

// Holds the installers and starters that are placed as components; AdsInstaller, for one, reads
// its settings from authored fields. The run-wide installers belong in RegisterServicesInstallers
// instead. RegisterOnce is what lets this function be called again.
void RegisterServicesComponents(Engine::ComponentTypeRegistry& components) {
    components.RegisterOnce<Ads::AdsInstaller>("AdsInstaller");
    components.RegisterOnce<Ads::ApplovinInstaller>("ApplovinInstaller");
    components.RegisterOnce<Attribution::AppsflyerStartup>("AppsflyerStartup");
    components.RegisterOnce<Social::FacebookStartup>("FacebookStartup");
    components.RegisterOnce<Cloud::FirebaseStartup>("FirebaseStartup");
    components.RegisterOnce<Analytics::GameAnalyticsStartup>("GameAnalyticsStartup");
    components.RegisterOnce<Analytics::GameplayAnalyticsInstaller>("GameplayAnalyticsInstaller");
    components.RegisterOnce<Notifications::PushNotificationsInstaller>("PushNotificationsInstaller");
    components.RegisterOnce<Ratings::RateUsInstaller>("RateUsInstaller");
}

void RegisterServicesAssets(Engine::AssetTypeRegistry& assets) {
    using namespace Notifications;
    // Each asset's name comes from a constant on its own class, not from a literal here, so a
    // rename is made in that class and this list follows. A new kind of notification entry needs
    // its own line.
    assets.RegisterOnce<PushNotificationsData>(PushNotificationsData::kAssetTypeName);
    assets.RegisterOnce<DelayPushNotificationData>(DelayPushNotificationData::kAssetTypeName);
    assets.RegisterOnce<UnlockPushNotificationData>(UnlockPushNotificationData::kAssetTypeName);
    assets.RegisterOnce<CraftPushNotificationData>(CraftPushNotificationData::kAssetTypeName);
    assets.RegisterOnce<UpgradePushNotificationData>(UpgradePushNotificationData::kAssetTypeName);
}

// These names go to the static installer registry, so an installer added only to the component
// list above is not found here. The ads entry in this list is AdsStubsInstaller; AdsInstaller and
// ApplovinInstaller are registered as components.
void RegisterServicesInstallers() {
    Engine::InstallerRegistry::Register<SdkInstaller>("SdkInstaller");
    Engine::InstallerRegistry::Register<AnalyticsInstaller>("AnalyticsInstaller");
    Engine::InstallerRegistry::Register<AdsStubsInstaller>("AdsStubsInstaller");
    Engine::InstallerRegistry::Register<OskelInstaller>("OskelInstaller");
    Engine::InstallerRegistry::Register<AppsflyerInstaller>("AppsflyerInstaller");
    Engine::InstallerRegistry::Register<FacebookInstaller>("FacebookInstaller");
    Engine::InstallerRegistry::Register<FirebaseInstaller>("FirebaseInstaller");
}

} // namespace Tarnvale::Services

/*
 * Registers the localization services in a dependency container from the assets authored on the
 * installer. InstallBindings checks and binds the shared text assets first, then registers
 * MakePackage as the source of the localization package, and last binds the service with the font
 * data. MakePackage needs Engine::Application to be resolvable when the package is built. A
 * missing asset stops the install with an exception that names the owner's path and the field.
 */
#include "game/localization/LocalizationInstaller.h"

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/localization/FileStringTableSource.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/SystemLanguage.h"
#include "engine/platform/Application.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/localization/CraftBuildingsLocalizedKeys.h"
#include "game/localization/LocaleFontsData.h"
#include "game/localization/LocalizationService.h"
#include "game/localization/RewardOptionPopupData.h"
#include "game/localization/UiScreensTutorialData.h"
#include "game/localization/WeaponAttackTargetData.h"
#include "game/persistence/SharedPersistenceService.h"

namespace Tarnvale::Localization {

const Engine::FieldList<LocalizationInstaller::Args>& LocalizationInstaller::Args::Fields() {
    static const Engine::FieldList<Args> fields = Engine::FieldList<Args>("LocalizationInstaller.Args")
                                                      .Field("UiScreensTutorialData", &Args::UiScreensTutorialData)
                                                      .Field("RewardOptionPopupData", &Args::RewardOptionPopupData)
                                                      .Field("WeaponAttackTargetData", &Args::WeaponAttackTargetData)
                                                      .Field("CraftBuildingsLocalizedKeys", &Args::CraftBuildingsLocalizedKeys)
                                                      .Field("LocaleFontsData", &Args::LocaleFontsData);
    return fields;
}

const Engine::FieldList<LocalizationInstaller>& LocalizationInstaller::Fields() {
    static const Engine::FieldList<LocalizationInstaller> fields =
        Engine::FieldList<LocalizationInstaller>("LocalizationInstaller").Field("_args", &LocalizationInstaller::_args);
    return fields;
}

namespace {

// Rejects a null asset at install time, so the error names the object and the field instead of
// surfacing later where the type is resolved. The pointer's element type is the binding key.
template <typename A>
void BindAsset(Engine::DiContainer& container, const std::shared_ptr<A>& asset, const char* name,
               const Engine::GameObject* owner) {
    if (!asset)
        throw Engine::InvalidOperationException("LocalizationInstaller on '" + owner->Path() + "' has no " + name + ".");
    container.Bind<A>().FromInstance(asset);
}

std::shared_ptr<Engine::LocalizationSettings> MakePackage(Engine::DiContainer& container) {
    const auto folder = container.Resolve<Engine::Application>()->ContentRoot() / "localization";
    auto package = std::make_shared<Engine::LocalizationSettings>(Engine::FileStringTableSource::ReadLocales(folder),
                                                                  std::make_shared<Engine::FileStringTableSource>(folder));
    package->SelectStartupLocale(Engine::SystemLanguage());
    // Made current only after a startup locale is selected, so code that reads the current package
    // finds that choice made. The raw pointer passes no ownership; that stays with the shared_ptr
    // returned to the container.
    Engine::LocalizationSettings::SetCurrent(package.get());
    return package;
}

} // namespace

void LocalizationInstaller::InstallBindings(Engine::DiContainer& container) {
    const Engine::GameObject* owner = GetGameObject();
    BindAsset(container, _args.UiScreensTutorialData, "UiScreensTutorialData", owner);
    BindAsset(container, _args.RewardOptionPopupData, "RewardOptionPopupData", owner);
    BindAsset(container, _args.WeaponAttackTargetData, "WeaponAttackTargetData", owner);
    BindAsset(container, _args.CraftBuildingsLocalizedKeys, "CraftBuildingsLocalizedKeys", owner);
    // Checked apart from the others because this asset is not bound as a type of its own; it goes
    // to the service as an argument below.
    if (!_args.LocaleFontsData)
        throw Engine::InvalidOperationException("LocalizationInstaller on '" + owner->Path() + "' has no LocaleFontsData.");
    // An existing binding wins: MakePackage is then not registered, so this installer neither
    // selects a startup locale nor changes the current package.
    if (!container.HasBinding(typeid(Engine::LocalizationSettings)))
        container.Bind<Engine::LocalizationSettings>().FromMethod(&MakePackage);
    container.BindInterfacesAndSelfTo<LocalizationService>().WithArguments(_args.LocaleFontsData);
}

} // namespace Tarnvale::Localization

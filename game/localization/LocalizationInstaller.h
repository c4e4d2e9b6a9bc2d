#pragma once

#include <memory>

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Localization {

class CraftBuildingsLocalizedKeys;
class LocaleFontsData;
class RewardOptionPopupData;
class UiScreensTutorialData;
class WeaponAttackTargetData;

/// Run-wide. Binds the four shared text assets as single instances, the localization package
/// (the locale files of `<content root>/localization`, the device language's locale selected,
/// made current) unless the scope already has one, and LocalizationService under its interfaces
/// with LocaleFontsData. The scope must bind ILevelReloader and SharedPersistenceService.
class LocalizationInstaller : public Engine::ComponentInstaller {
public:
    /// The authored settings: the shared text assets and the fonts per locale.
    struct Args {
        std::shared_ptr<Localization::UiScreensTutorialData> UiScreensTutorialData;
        std::shared_ptr<Localization::RewardOptionPopupData> RewardOptionPopupData;
        std::shared_ptr<Localization::WeaponAttackTargetData> WeaponAttackTargetData;
        std::shared_ptr<Localization::CraftBuildingsLocalizedKeys> CraftBuildingsLocalizedKeys;
        std::shared_ptr<Localization::LocaleFontsData> LocaleFontsData;
        static const Engine::FieldList<Args>& Fields();
    };

    LocalizationInstaller() = default;
    LocalizationInstaller(const LocalizationInstaller&) = default;

    /// Throws InvalidOperationException naming the object when an asset is not set.
    void InstallBindings(Engine::DiContainer& container) override;

    /// Authoring, for scopes built by code.
    void SetArgs(Args args) { _args = std::move(args); }

    static const Engine::FieldList<LocalizationInstaller>& Fields();

private:
    Args _args;
};

} // namespace Tarnvale::Localization

#pragma once

#include <memory>

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistenceIdAsset.h"

namespace Tarnvale::Services::Ratings {

/// The level's rate-us prompt: binds `RateUsService` under its interfaces over the scene's saved
/// object (the same `RateUsId` as the run-wide `ApplovinInstaller`'s, which counts the sessions on
/// it), the store page and the addresses of the build settings "StoreDeepLinkPrefix" and
/// "StoreWebPrefix" followed by the application's identifier. The screen opener comes from the
/// level's HUD.
class RateUsInstaller : public Engine::ComponentInstaller {
public:
    static constexpr const char* DeepLinkPrefixSetting = "StoreDeepLinkPrefix";
    static constexpr const char* WebPrefixSetting = "StoreWebPrefix";

    RateUsInstaller() = default;
    RateUsInstaller(const RateUsInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    static const Engine::FieldList<RateUsInstaller>& Fields();

    std::shared_ptr<Persistence::PersistenceIdAsset> RateUsId;
};

} // namespace Tarnvale::Services::Ratings

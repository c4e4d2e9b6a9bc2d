#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/shop/liveops/LiveopsInAppOfferArgs.h"

namespace Tarnvale::Shop::Liveops {

/// Level object scope: one LiveopsService (as ILiveopsService, itself and IDisposable) over the
/// scope's screens, catalogue, shop and storages; whatever the scope lacks leaves that feature out.
class LiveopsInstaller : public Engine::ComponentInstaller {
public:
    LiveopsInstaller() = default;
    LiveopsInstaller(const LiveopsInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    LiveopsInAppOfferArgs& Args() { return _args; }
    static const Engine::FieldList<LiveopsInstaller>& Fields();

private:
    LiveopsInAppOfferArgs _args;
};

} // namespace Tarnvale::Shop::Liveops

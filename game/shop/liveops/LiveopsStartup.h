#pragma once

#include <memory>

#include "engine/di/Construct.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/di/ComponentInstaller.h"
#include "game/shop/liveops/LiveopsSessionCounter.h"

namespace Tarnvale::Persistence {
class PersistenceIdAsset;
}

namespace Tarnvale::Shop::Liveops {

/// Counts one live-ops session when it starts: once per application run, from the run-wide tree.
class LiveopsStartup : public Engine::Component {
public:
    LiveopsStartup() = default;
    LiveopsStartup(const LiveopsStartup&) : Component() {}

    /// Called by the container when the object is injected.
    void Construct(std::shared_ptr<LiveopsSessionCounter> sessionCounter) { _sessionCounter = std::move(sessionCounter); }
    TARN_INJECT_CONSTRUCT()

protected:
    void Start() override;

private:
    std::shared_ptr<LiveopsSessionCounter> _sessionCounter;
};

/// Run-wide: one LiveopsSessionCounter over the shared storage and the authored sessions id.
class LiveopsStartupInstaller : public Engine::ComponentInstaller {
public:
    LiveopsStartupInstaller() = default;
    LiveopsStartupInstaller(const LiveopsStartupInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;
    static const Engine::FieldList<LiveopsStartupInstaller>& Fields();

private:
    std::shared_ptr<Persistence::PersistenceIdAsset> _sessionsPersistenceId;
};

} // namespace Tarnvale::Shop::Liveops

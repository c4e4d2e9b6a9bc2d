#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Inject.h"
#include "game/cheats/ILiveopsPacks.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/startup/standins/InAppOfferDefinition.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Gameplay::Hud {
class InAppButton;
}

namespace Tarnvale::Standins {

/// The live-ops offer packs of a level.
class ILiveopsService {
public:
    virtual ~ILiveopsService() = default;
    virtual Engine::Task<> RunAsync(Engine::CancellationToken ct) = 0;
    /// Takes over the HUD's in-app offer button; attaching the attached button does nothing.
    virtual void AttachInAppOfferPanel(Gameplay::Hud::InAppButton& button) = 0;
    /// Releases the button when it is the attached one.
    virtual void DetachInAppOfferPanel(Gameplay::Hud::InAppButton& button) = 0;
    /// True when this call activated the pack (false: unknown, already active or bought).
    virtual bool ActivatePack(const std::string& packId) = 0;
    virtual const std::vector<InAppOfferDefinition>& GetAllPackDefinitions() const = 0;
    virtual void ShowInAppOffer(Gameplay::Ui::ScreenOpenType openType, const InAppOfferDefinition& definition) = 0;
};

/// Least form: no pack, so none activates and none shows; it only remembers which button it holds (outside the run's call
/// log, which pins the start-up's service calls) and records the packs asked for (the debug panel's among them).
class LiveopsService : public StandinService, public ILiveopsService, public Project::Cheats::ILiveopsPacks {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<ILiveopsService, Project::Cheats::ILiveopsPacks>;
    explicit LiveopsService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "LiveopsService") {}
    Engine::Task<> RunAsync(Engine::CancellationToken) override { return RecordAsync("RunAsync"); }
    void AttachInAppOfferPanel(Gameplay::Hud::InAppButton& button) override {
        if (_attached == &button)
            return;
        _attached = &button;
    }
    void DetachInAppOfferPanel(Gameplay::Hud::InAppButton& button) override {
        if (_attached != &button)
            return;
        _attached = nullptr;
    }
    bool ActivatePack(const std::string& packId) override {
        Record(("ActivatePack(" + packId + ")").c_str());
        return false;
    }
    const std::vector<InAppOfferDefinition>& GetAllPackDefinitions() const override { return _definitions; }
    void ShowInAppOffer(Gameplay::Ui::ScreenOpenType, const InAppOfferDefinition&) override {}
    /// The attached button, or null.
    Gameplay::Hud::InAppButton* AttachedButton() const { return _attached; }

private:
    Gameplay::Hud::InAppButton* _attached = nullptr;
    std::vector<InAppOfferDefinition> _definitions;
};

} // namespace Tarnvale::Standins

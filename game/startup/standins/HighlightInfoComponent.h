#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "engine/rx/Disposable.h"
#include "game/progression/IHighlightInfoComponent.h"

namespace Tarnvale::Standins {

/// Least form of the arrows and resource popups over goals: shows nothing, hands out no arrow
/// and ends every wait at once.
class HighlightInfoComponent : public Gameplay::Tutorial::IHighlightInfoComponent {
public:
    using Inject = Engine::Inject<>;
    using Interfaces = Engine::Interfaces<Gameplay::Tutorial::IHighlightInfoComponent>;

    std::shared_ptr<Engine::IDisposable> SetHighlightInfoIcon(World::WorldObjectFlow*, const std::string&,
                                                              Engine::CancellationToken) override {
        return Engine::Disposable::Empty();
    }
    std::shared_ptr<Engine::IDisposable> SetHighlightInfoIcon(const std::string&, Engine::CancellationToken) override {
        return Engine::Disposable::Empty();
    }
    Engine::Task<> HighlightInfoIcon(World::WorldObjectFlow*, const std::string&, Engine::CancellationToken) override {
        co_return;
    }
    Gameplay::Indicators::IArrowHandle* ShowTargetArrow(Engine::Transform*, float) override { return nullptr; }
    Gameplay::Indicators::IArrowHandle* ShowTargetUiArrow(Engine::Transform*, float, bool) override { return nullptr; }
    void HideTargetArrow(Gameplay::Indicators::IArrowHandle*) override {}
    Engine::Task<> HideTargetArrowAsync(Gameplay::Indicators::IArrowHandle*) override { co_return; }
    void HideTargetUIArrow(Gameplay::Indicators::IArrowHandle*, bool) override {}
    Engine::Task<> HideTargetUIArrowAsync(Gameplay::Indicators::IArrowHandle*) override { co_return; }
};

} // namespace Tarnvale::Standins

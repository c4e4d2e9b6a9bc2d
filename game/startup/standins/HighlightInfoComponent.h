#pragma once

#include <memory>
#include <string>

#include <utility>

#include <glm/vec3.hpp>

#include "engine/di/Inject.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/Transform.h"
#include "game/presentation/indicators/ArrowHandle.h"
#include "game/presentation/indicators/ArrowsPool.h"
#include "game/presentation/indicators/UiArrowView.h"
#include "game/presentation/indicators/UiArrowsPool.h"
#include "game/progression/IHighlightInfoComponent.h"

namespace Tarnvale::Standins {

/// Least form of the arrows and resource popups over goals: a world arrow from the level's pool
/// over a step's target and a screen arrow over a widget (both hidden at once), no popup, and
/// every wait ended at once.
class HighlightInfoComponent : public Gameplay::Tutorial::IHighlightInfoComponent {
public:
    using Inject = Engine::Inject<Gameplay::Indicators::ArrowsPool, Gameplay::Indicators::UiArrowsPool>;
    using Interfaces = Engine::Interfaces<Gameplay::Tutorial::IHighlightInfoComponent>;

    HighlightInfoComponent(std::shared_ptr<Gameplay::Indicators::ArrowsPool> arrows,
                           std::shared_ptr<Gameplay::Indicators::UiArrowsPool> uiArrows)
        : _arrows(std::move(arrows)), _uiArrows(std::move(uiArrows)) {}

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
    Gameplay::Indicators::IArrowHandle* ShowTargetArrow(Engine::Transform* target, float offsetY) override {
        auto arrows = _arrows.lock();
        if (!arrows || !target)
            return nullptr;
        return arrows->PopAndShowArrowAdvanced(target, target->Position() + glm::vec3(0.0f, offsetY, 0.0f));
    }
    /// Over the widget, `offsetY` below its centre, above the other canvases when asked.
    Gameplay::Indicators::IArrowHandle* ShowTargetUiArrow(Engine::Transform* target, float offsetY, bool activeSortingLayer) override {
        auto arrows = _uiArrows.lock();
        if (!arrows || !target)
            return nullptr;
        Gameplay::Indicators::IArrowHandle* handle =
            arrows->PopAndShowArrowAdvanced(target, target->Position() - glm::vec3(0.0f, offsetY, 0.0f));
        auto* arrow = dynamic_cast<Gameplay::Indicators::ArrowHandle*>(handle);
        if (auto* view = arrow ? dynamic_cast<Gameplay::Indicators::UiArrowView*>(arrow->Arrow()) : nullptr)
            view->ActiveSortingLayer(activeSortingLayer);
        return handle;
    }
    /// Nothing once the level's pool is gone: its arrows went with it.
    void HideTargetArrow(Gameplay::Indicators::IArrowHandle* handle) override {
        if (auto arrows = _arrows.lock(); arrows && handle)
            arrows->HideImmediately(handle);
    }
    Engine::Task<> HideTargetArrowAsync(Gameplay::Indicators::IArrowHandle*) override { co_return; }
    void HideTargetUIArrow(Gameplay::Indicators::IArrowHandle* handle, bool) override {
        if (auto arrows = _uiArrows.lock(); arrows && handle)
            arrows->HideImmediately(handle);
    }
    Engine::Task<> HideTargetUIArrowAsync(Gameplay::Indicators::IArrowHandle*) override { co_return; }

private:
    std::weak_ptr<Gameplay::Indicators::ArrowsPool> _arrows;
    std::weak_ptr<Gameplay::Indicators::UiArrowsPool> _uiArrows;
};

} // namespace Tarnvale::Standins

#pragma once

#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/Handle.h"
#include "game/progression/IHighlightInfoComponent.h"

namespace Engine {
class Component;
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Indicators {
class ArrowsPool;
class ArrowsPoolBase;
class UiArrowsPool;
} // namespace Tarnvale::Gameplay::Indicators
namespace Tarnvale::World {
class ILevelRun;
}

namespace Tarnvale::Gameplay::Tutorial {

class ITutorialScreenPresenter;

/// The arrows over a level's goals and the resource popups of the camera focus. Keeps nothing of
/// its own; the pools go with the level, so every late hide checks they still stand.
class HighlightInfoComponent : public IHighlightInfoComponent {
public:
    /// Height of the fallback arrow over a focused object without a flash visual.
    static constexpr float UI_ARROW_OFFSET_BUILDING_Y = 8.0f;
    /// Height of the arrow over an object whose resource popup shows.
    static constexpr float ResourceArrowOffsetY = 10.0f;
    /// How long the fallback arrow stays, in game seconds.
    static constexpr double FallbackArrowSeconds = 2.0;

    using Inject = Engine::Inject<ITutorialScreenPresenter, Indicators::ArrowsPool, Indicators::UiArrowsPool,
                                  Engine::Optional<World::ILevelRun>>;
    using Interfaces = Engine::Interfaces<IHighlightInfoComponent>;

    HighlightInfoComponent(std::shared_ptr<ITutorialScreenPresenter> screenPresenter, std::shared_ptr<Indicators::ArrowsPool> arrowsPool,
                           std::shared_ptr<Indicators::UiArrowsPool> uiArrowsPool, std::shared_ptr<World::ILevelRun> levelRun);

    std::shared_ptr<Engine::IDisposable> SetHighlightInfoIcon(World::WorldObjectFlow* targetFlow, const std::string& sprite,
                                                              Engine::CancellationToken ct) override;
    std::shared_ptr<Engine::IDisposable> SetHighlightInfoIcon(const std::string& sprite, Engine::CancellationToken ct) override;
    /// Cancelled: the arrow goes too and the cancellation reaches the caller.
    Engine::Task<> HighlightInfoIcon(World::WorldObjectFlow* targetFlow, const std::string& sprite,
                                     Engine::CancellationToken ct) override;
    Indicators::IArrowHandle* ShowTargetArrow(Engine::Transform* target, float offsetY) override;
    Indicators::IArrowHandle* ShowTargetUiArrow(Engine::Transform* target, float offsetY, bool activeSortingLayer) override;
    void HideTargetArrow(Indicators::IArrowHandle* handle) override;
    Engine::Task<> HideTargetArrowAsync(Indicators::IArrowHandle* handle) override;
    void HideTargetUIArrow(Indicators::IArrowHandle* handle, bool immediately) override;
    Engine::Task<> HideTargetUIArrowAsync(Indicators::IArrowHandle* handle) override;

private:
    /// What a popup or fallback routine keeps across its waits: never the component itself, which
    /// goes with the level's container while such a routine may still wait.
    struct WorldArrows {
        std::weak_ptr<Indicators::ArrowsPool> pool;
        std::shared_ptr<World::ILevelRun> levelRun;
        Engine::CancellationToken LevelToken() const;
        Indicators::IArrowHandle* Show(Engine::Transform* target, float offsetY) const;
        /// The animated hide, started without waiting; nothing once the level or the arrow is gone.
        void Hide(Indicators::IArrowHandle* handle, const Engine::Handle<Engine::Component>& view) const;
    };

    WorldArrows Arrows() const { return {_arrowsPool, _levelRun}; }
    /// The popup when the object has a Health not below 0 (at 0 too).
    static void HighlightIfHealthy(const WorldArrows& arrows, World::WorldObjectFlow* flow, const std::string& sprite,
                                   Engine::CancellationToken ct);
    static Engine::Task<> PopupAsync(WorldArrows arrows, World::WorldObjectFlow* targetFlow, std::string sprite,
                                     Engine::CancellationToken ct);
    /// The fallback arrow for its 2 s, on the level's token: a level left meanwhile takes it down at once.
    static Engine::Task<> FallbackArrowAsync(WorldArrows arrows, Engine::Transform* target);

    std::shared_ptr<ITutorialScreenPresenter> _screenPresenter;
    std::weak_ptr<Indicators::ArrowsPool> _arrowsPool;
    std::weak_ptr<Indicators::UiArrowsPool> _uiArrowsPool;
    std::shared_ptr<World::ILevelRun> _levelRun;
};

} // namespace Tarnvale::Gameplay::Tutorial

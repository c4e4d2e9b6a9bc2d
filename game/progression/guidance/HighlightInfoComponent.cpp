#include "game/progression/guidance/HighlightInfoComponent.h"

#include <exception>
#include <glm/vec3.hpp>
#include <utility>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/combat/health/Health.h"
#include "game/interaction/visuals/ResourceHighlightItem.h"
#include "game/interaction/visuals/WorldObjectComponentVisual.h"
#include "game/presentation/indicators/ArrowHandle.h"
#include "game/presentation/indicators/ArrowsPool.h"
#include "game/presentation/indicators/UiArrowView.h"
#include "game/presentation/indicators/UiArrowsPool.h"
#include "game/progression/GetVisualTargetExtension.h"
#include "game/progression/ITutorialScreenPresenter.h"
#include "game/world/ILevelRun.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Tutorial {

HighlightInfoComponent::HighlightInfoComponent(std::shared_ptr<ITutorialScreenPresenter> screenPresenter,
                                               std::shared_ptr<Indicators::ArrowsPool> arrowsPool,
                                               std::shared_ptr<Indicators::UiArrowsPool> uiArrowsPool,
                                               std::shared_ptr<World::ILevelRun> levelRun)
    : _screenPresenter(std::move(screenPresenter)), _arrowsPool(arrowsPool), _uiArrowsPool(uiArrowsPool),
      _levelRun(std::move(levelRun)) {}

Indicators::IArrowHandle* HighlightInfoComponent::ShowTargetArrow(Engine::Transform* target, float offsetY) {
    auto arrows = _arrowsPool.lock();
    if (!arrows || !target)
        return nullptr;
    return arrows->PopAndShowArrow(target->Position() + glm::vec3(0.0f, offsetY, 0.0f));
}

Indicators::IArrowHandle* HighlightInfoComponent::ShowTargetUiArrow(Engine::Transform* target, float offsetY,
                                                                    bool activeSortingLayer) {
    auto arrows = _uiArrowsPool.lock();
    if (!arrows || !target)
        return nullptr;
    Indicators::IArrowHandle* handle = arrows->PopAndShowArrow(target->Position() + glm::vec3(0.0f, offsetY, 0.0f));
    if (activeSortingLayer)
        if (auto* shown = dynamic_cast<Indicators::ArrowHandle*>(handle))
            if (auto* view = dynamic_cast<Indicators::UiArrowView*>(shown->Arrow()))
                view->ActiveSortingLayer(true);
    return handle;
}

void HighlightInfoComponent::HideTargetArrow(Indicators::IArrowHandle* handle) {
    if (auto arrows = _arrowsPool.lock(); arrows && handle)
        arrows->HideAsync(handle).Forget();
}

Engine::Task<> HighlightInfoComponent::HideTargetArrowAsync(Indicators::IArrowHandle* handle) {
    if (auto arrows = _arrowsPool.lock(); arrows && handle)
        co_await arrows->HideAsync(handle);
}

void HighlightInfoComponent::HideTargetUIArrow(Indicators::IArrowHandle* handle, bool immediately) {
    auto arrows = _uiArrowsPool.lock();
    if (!arrows || !handle)
        return;
    if (immediately)
        arrows->HideImmediately(handle);
    else
        arrows->HideAsync(handle).Forget();
}

Engine::Task<> HighlightInfoComponent::HideTargetUIArrowAsync(Indicators::IArrowHandle* handle) {
    if (auto arrows = _uiArrowsPool.lock(); arrows && handle)
        co_await arrows->HideAsync(handle);
}

Engine::Task<> HighlightInfoComponent::HighlightInfoIcon(World::WorldObjectFlow* targetFlow, const std::string& sprite,
                                                         Engine::CancellationToken ct) {
    Interaction::ResourceHighlightItem* item = nullptr;
    if (!targetFlow || !targetFlow->TryGet(item) || !item) {
        Engine::Log::Error("{} ResourceHighlightItem not found", targetFlow ? targetFlow->ObjectName() : std::string("(none)"));
        co_return;
    }
    Engine::Transform* transform = targetFlow->GetTransform();
    // Every way out, a cancelled popup too, takes the arrow down with its animation.
    struct ArrowScope {
        HighlightInfoComponent& self;
        Indicators::IArrowHandle* arrow;
        ~ArrowScope() { self.HideTargetArrow(arrow); }
    } scope{*this, ShowTargetArrow(transform, ResourceArrowOffsetY)};
    co_await item->ShowItem(sprite, transform, ct);
}

void HighlightInfoComponent::HighlightIfHealthy(World::WorldObjectFlow* flow, const std::string& sprite,
                                                Engine::CancellationToken ct) {
    Combat::Health* health = nullptr;
    if (!flow || !flow->TryGet(health) || !health || health->HealthProp().Value() < 0.0f)
        return;
    HighlightInfoIcon(flow, sprite, ct).Forget();
}

std::shared_ptr<Engine::IDisposable> HighlightInfoComponent::SetHighlightInfoIcon(World::WorldObjectFlow* targetFlow,
                                                                                  const std::string& sprite,
                                                                                  Engine::CancellationToken ct) {
    Engine::Handle<Engine::Component> target = targetFlow ? targetFlow->GetHandle() : Engine::Handle<Engine::Component>();
    return _screenPresenter->SubscribeFocusStart([this, target, sprite, ct](Engine::Transform*) {
        if (!target.IsDestroyed())
            HighlightIfHealthy(static_cast<World::WorldObjectFlow*>(target.Get()), sprite, ct);
    });
}

std::shared_ptr<Engine::IDisposable> HighlightInfoComponent::SetHighlightInfoIcon(const std::string& sprite,
                                                                                  Engine::CancellationToken ct) {
    return _screenPresenter->SubscribeFocusStart([this, sprite, ct](Engine::Transform* focused) {
        if (!focused || focused->IsDestroyed())
            return;
        if (Interaction::WorldObjectComponentVisual* visual = GetVisualTargetExtension::GetVisualTarget(*focused)) {
            HighlightIfHealthy(visual->GetFlow(), sprite, ct);
            return;
        }
        // The step's token does not shorten the fallback arrow; the level's does.
        FallbackArrowAsync(_arrowsPool, focused, _levelRun ? _levelRun->LevelToken() : Engine::CancellationToken())
            .Forget();
    });
}

Engine::Task<> HighlightInfoComponent::FallbackArrowAsync(std::weak_ptr<Indicators::ArrowsPool> arrowsPool,
                                                          Engine::Transform* target, Engine::CancellationToken levelToken) {
    Indicators::IArrowHandle* arrow = nullptr;
    if (auto arrows = arrowsPool.lock())
        arrow = arrows->PopAndShowArrow(target->Position() + glm::vec3(0.0f, UI_ARROW_OFFSET_BUILDING_Y, 0.0f));
    if (!arrow)
        co_return;
    bool levelLeft = false;
    try {
        co_await Engine::Delay(FallbackArrowSeconds, levelToken);
    } catch (const Engine::OperationCanceledException&) {
        levelLeft = true;
    }
    auto arrows = arrowsPool.lock();
    if (!arrows)
        co_return;
    if (levelLeft)
        arrows->HideImmediately(arrow);
    else
        arrows->HideAsync(arrow).Forget();
}

} // namespace Tarnvale::Gameplay::Tutorial

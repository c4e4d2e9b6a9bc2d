/*
 * Shows and hides arrows over world and screen targets, and answers a camera focus with a resource
 * popup or a short-lived arrow. Direct calls borrow a handle from a pool, and the caller gives it
 * back through the matching hide method. The focus subscriptions and the popup and fallback
 * routines work on a WorldArrows copy instead of the component, so they can outlast it. Before
 * touching the world pool after a wait, they check that the pool, the arrow object and, for the
 * animated hide, the level are still there.
 */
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

// The pools are kept as weak pointers, so this component does not prolong their life; the other
// two services are shared. The level run is optional and may be null.
HighlightInfoComponent::HighlightInfoComponent(std::shared_ptr<ITutorialScreenPresenter> screenPresenter,
                                               std::shared_ptr<Indicators::ArrowsPool> arrowsPool,
                                               std::shared_ptr<Indicators::UiArrowsPool> uiArrowsPool,
                                               std::shared_ptr<World::ILevelRun> levelRun)
    : _screenPresenter(std::move(screenPresenter)), _arrowsPool(arrowsPool), _uiArrowsPool(uiArrowsPool),
      _levelRun(std::move(levelRun)) {}

// Null when the target is missing, the pool is gone or the level's token is cancelled; the hide
// methods accept that null.
Indicators::IArrowHandle* HighlightInfoComponent::ShowTargetArrow(Engine::Transform* target, float offsetY) {
    return Arrows().Show(target, offsetY);
}

// Unlike the world arrow, this one does not look at the level's token. The sorting layer is
// switched only if the handle really wraps a UiArrowView; otherwise the arrow is still shown and
// returned, just without that change.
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

// The locked pointer lives in the coroutine frame, so the pool cannot be freed while its hide
// animation is awaited.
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

namespace {

/// The arrow object behind a handle, to tell later whether the scene still holds it.
Engine::Handle<Engine::Component> ViewOf(Indicators::IArrowHandle* handle) {
    // The cast of a null handle gives null, so a failed Show ends up as an empty view handle.
    auto* shown = dynamic_cast<Indicators::ArrowHandle*>(handle);
    return shown && shown->Arrow() ? shown->Arrow()->GetHandle() : Engine::Handle<Engine::Component>();
}

} // namespace

// Without a level run the token is a default one, tied to no level.
Engine::CancellationToken HighlightInfoComponent::WorldArrows::LevelToken() const {
    return levelRun ? levelRun->LevelToken() : Engine::CancellationToken();
}

Indicators::IArrowHandle* HighlightInfoComponent::WorldArrows::Show(Engine::Transform* target, float offsetY) const {
    auto arrows = pool.lock();
    if (!arrows || !target || LevelToken().IsCancellationRequested())
        return nullptr;
    // The pool receives a point, not the target: the position is read once, and an offset of 10
    // over a target at height 2 puts the arrow at 12.
    return arrows->PopAndShowArrow(target->Position() + glm::vec3(0.0f, offsetY, 0.0f));
}

void HighlightInfoComponent::WorldArrows::Hide(Indicators::IArrowHandle* handle, const Engine::Handle<Engine::Component>& view) const {
    auto arrows = pool.lock();
    // The view is tested apart from the pool, because the scene can destroy the arrow object while
    // the pool still stands.
    if (!arrows || !handle || view.IsDestroyed() || LevelToken().IsCancellationRequested())
        return;
    arrows->HideAsync(handle).Forget();
}

Engine::Task<> HighlightInfoComponent::HighlightInfoIcon(World::WorldObjectFlow* targetFlow, const std::string& sprite,
                                                         Engine::CancellationToken ct) {
    co_await PopupAsync(Arrows(), targetFlow, sprite, ct);
}

// Static, with the arrows and the sprite taken by value: the routine may be started and forgotten,
// so nothing it needs after a wait may belong to the component or the caller.
Engine::Task<> HighlightInfoComponent::PopupAsync(WorldArrows arrows, World::WorldObjectFlow* targetFlow, std::string sprite,
                                                  Engine::CancellationToken ct) {
    Interaction::ResourceHighlightItem* item = nullptr;
    if (!targetFlow || !targetFlow->TryGet(item) || !item) {
        Engine::Log::Error("{} ResourceHighlightItem not found", targetFlow ? targetFlow->ObjectName() : std::string("(none)"));
        co_return;
    }
    Engine::Transform* transform = targetFlow->GetTransform();
    // Every way out, a cancelled popup too, takes the arrow down with its animation.
    struct ArrowScope {
        // A reference is enough here, since the coroutine's parameters are destroyed after its
        // local variables.
        const WorldArrows& arrows;
        Indicators::IArrowHandle* handle;
        Engine::Handle<Engine::Component> view;
        ~ArrowScope() { arrows.Hide(handle, view); }
    } scope{arrows, nullptr, {}};
    // Assigned only after the scope exists, so from this point an exception also hides the arrow.
    // If no arrow could be shown the handle stays null, Hide ignores it, and the popup still
    // appears.
    scope.handle = arrows.Show(transform, ResourceArrowOffsetY);
    scope.view = ViewOf(scope.handle);
    co_await item->ShowItem(sprite, transform, ct);
}

// An object without Health gets no popup. A health of -1 is refused, while 0 and 50 both pass.
void HighlightInfoComponent::HighlightIfHealthy(const WorldArrows& arrows, World::WorldObjectFlow* flow, const std::string& sprite,
                                                Engine::CancellationToken ct) {
    Combat::Health* health = nullptr;
    if (!flow || !flow->TryGet(health) || !health || health->HealthProp().Value() < 0.0f)
        return;
    PopupAsync(arrows, flow, sprite, ct).Forget();
}

std::shared_ptr<Engine::IDisposable> HighlightInfoComponent::SetHighlightInfoIcon(World::WorldObjectFlow* targetFlow,
                                                                                  const std::string& sprite,
                                                                                  Engine::CancellationToken ct) {
    // The focus may start long after this call, so the flow is held by a handle that can tell when
    // it has been destroyed, not by a raw pointer.
    Engine::Handle<Engine::Component> target = targetFlow ? targetFlow->GetHandle() : Engine::Handle<Engine::Component>();
    // The focused transform is ignored: the popup goes to the given flow whatever the camera looks
    // at. A null flow is turned away in HighlightIfHealthy.
    return _screenPresenter->SubscribeFocusStart([arrows = Arrows(), target, sprite, ct](Engine::Transform*) {
        if (!target.IsDestroyed())
            HighlightIfHealthy(arrows, static_cast<World::WorldObjectFlow*>(target.Get()), sprite, ct);
    });
}

// Here the focused object itself decides. One with a visual gets the popup or, if its health check
// fails, nothing; only an object without a visual gets the fallback arrow.
std::shared_ptr<Engine::IDisposable> HighlightInfoComponent::SetHighlightInfoIcon(const std::string& sprite,
                                                                                  Engine::CancellationToken ct) {
    return _screenPresenter->SubscribeFocusStart([arrows = Arrows(), sprite, ct](Engine::Transform* focused) {
        if (!focused || focused->IsDestroyed())
            return;
        if (Interaction::WorldObjectComponentVisual* visual = GetVisualTargetExtension::GetVisualTarget(*focused)) {
            HighlightIfHealthy(arrows, visual->GetFlow(), sprite, ct);
            return;
        }
        // The step's token does not shorten the fallback arrow; the level's does.
        FallbackArrowAsync(arrows, focused).Forget();
    });
}

Engine::Task<> HighlightInfoComponent::FallbackArrowAsync(WorldArrows arrows, Engine::Transform* target) {
    Indicators::IArrowHandle* arrow = arrows.Show(target, UI_ARROW_OFFSET_BUILDING_Y);
    if (!arrow)
        co_return;
    // Taken before the wait, because afterwards the handle alone cannot tell whether the scene
    // still holds the arrow.
    const Engine::Handle<Engine::Component> view = ViewOf(arrow);
    bool levelLeft = false;
    try {
        // Waits on the level's token, so leaving the level ends the delay early instead of after
        // the full 2 seconds.
        co_await Engine::Delay(FallbackArrowSeconds, arrows.LevelToken());
    } catch (const Engine::OperationCanceledException&) {
        // The cancellation stops here and is only remembered, so the routine can still return the
        // arrow to the pool.
        levelLeft = true;
    }
    // The two endings need different calls: WorldArrows::Hide does nothing once the level's token
    // is cancelled, so after a cancellation the pool is called directly.
    if (!levelLeft) {
        arrows.Hide(arrow, view);
        co_return;
    }
    // The level is being left: its pool still stands, and takes the arrow back at once.
    if (auto pool = arrows.pool.lock(); pool && !view.IsDestroyed())
        pool->HideImmediately(arrow);
}

} // namespace Tarnvale::Gameplay::Tutorial

/*
 * Teaches the minimap in two coroutine sub-steps. The first ends once the authored consumable is
 * in stock, pointing at a world object meanwhile if one is set. The second blocks player input,
 * covers the HUD and follows the minimap presenter from made to running to closed. What the second
 * changes is held by a scope object whose destructor undoes it, so an early co_return or a throw
 * restores the HUD as well. The HUD screen comes from Construct or, failing that, from the
 * resolver.
 */
#include "game/progression/steps/MapTutorialStep.h"

#include <optional>
#include <utility>
#include <string>

#include "engine/async/Awaiters.h"
#include "engine/async/WhenAny.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Resolver.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/rx/Observable.h"
#include "game/consumables/ConsumablePersistenceIdAsset.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/minimap/MinimapScreen.h"
#include "game/presentation/ui/IScreenPresenter.h"
#include "game/progression/StepTargetScope.h"
#include "game/progression/guidance/TargetArrowStateDispose.h"
#include "game/progression/steps/AuthoredIds.h"
#include "game/progression/steps/LinkedWaitScope.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

/// What the second sub-step changes on the HUD and the minimap, put back on every way out (its
/// end, a debug skip, a failure) so the hider never stays over the HUD. Each part goes back once.
/// A level unloaded under the routine has destroyed the HUD, the arrows and the step with it: then
/// nothing is touched.
class MapTutorialStep::MapLessonScope {
public:
    // Takes over the input block. The step's handle is taken now because the destructor has to ask
    // it whether the step is still there. Without a highlight component _arrow stays empty, so its
    // uses test it first.
    MapLessonScope(MapTutorialStep& step, std::shared_ptr<Engine::IDisposable> inputBlock, IHighlightInfoComponent* highlight)
        : _stepHandle(step.GetHandle()), _inputBlock(std::move(inputBlock)) {
        if (highlight)
            _arrow.emplace(*highlight, true);
    }
    ~MapLessonScope() {
        // Has to come first: _hider, _canvas and _screen are plain pointers that own nothing, and
        // the calls below go through them.
        if (_stepHandle.IsDestroyed())
            return;
        // After a normal finish the hand and the text are already put back and their flags are
        // false, so those calls skip them; after an exit halfway they undo whatever was shown.
        RestoreHud();
        StopHand();
        ClearText();
        // Input comes back last, once the hider and the lesson are gone. Moving the block out
        // leaves the member empty before Dispose runs.
        if (auto block = std::move(_inputBlock))
            block->Dispose();
    }
    MapLessonScope(const MapLessonScope&) = delete;
    MapLessonScope& operator=(const MapLessonScope&) = delete;

    /// The UI arrow over the button, the hider on and the button's canvas drawn above it.
    void CoverHud(Hud::GameplayScreen& hud, Engine::Transform* button, float arrowOffset) {
        if (_arrow)
            _arrow->Show(button, arrowOffset, true);
        _hider = hud.HiderScreen();
        if (_hider)
            _hider->SetActive(true);
        // A HUD without the button leaves _canvas null: the hider is still shown, but no canvas is
        // raised and RestoreHud has none to put back.
        _canvas = button ? button->GetGameObject()->GetComponent<Engine::Canvas>() : nullptr;
        if (_canvas) {
            // Authored off, so the HUD lays the button out as any other until the lesson needs it.
            _canvas->SetEnabled(true);
            _canvas->SetOverrideSorting(true);
            _canvas->SetSortingOrder(kButtonSortingOrder);
        }
    }
    void RestoreHud() {
        // MapAsync calls this when the minimap opens and the destructor calls it again. Exchanging
        // each pointer for null makes the second call leave the canvas and the hider alone,
        // whatever state they have taken since.
        if (Engine::Canvas* canvas = std::exchange(_canvas, nullptr)) {
            canvas->SetOverrideSorting(false);
            canvas->SetEnabled(false);
        }
        if (Engine::GameObject* hider = std::exchange(_hider, nullptr))
            hider->SetActive(false);
        if (_arrow)
            _arrow->Dispose();
    }
    // Each flag is raised before the call it stands for, so if that call throws the destructor
    // still undoes it.
    void ShowLesson(Minimap::MinimapScreen& screen, const std::string& text) {
        _screen = &screen;
        _textShown = true;
        screen.TutorialSetText(text);
        _handPlaying = true;
        screen.PlayHandAnimation(true);
    }
    void StopHand() {
        // _screen is null until ShowLesson has run, so an exit before the minimap opens touches no
        // screen here.
        if (_screen && std::exchange(_handPlaying, false))
            _screen->PlayHandAnimation(false);
    }
    // Kept apart from StopHand because the text outlives the hand: the hand stops at the first
    // drag, zoom or close, the text goes only at the close.
    void ClearText() {
        if (_screen && std::exchange(_textShown, false))
            _screen->TutorialSetText(std::string());
    }

private:
    Engine::Handle<Engine::Component> _stepHandle;
    std::shared_ptr<Engine::IDisposable> _inputBlock;
    std::optional<TargetUIArrowStateDispose> _arrow;
    Engine::GameObject* _hider = nullptr;
    Engine::Canvas* _canvas = nullptr;
    Minimap::MinimapScreen* _screen = nullptr;
    bool _handPlaying = false;
    bool _textShown = false;
};

const Engine::FieldList<MapTutorialStep>& MapTutorialStep::Fields() {
    using S = MapTutorialStep;
    // Built once, on the first call, and on top of the base step's list. The names are given as
    // strings, so renaming a member does not change them.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("MapTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_worldObjectId", &S::_worldObjectId)
                                                   .Field("_pickupableId", &S::_pickupableId)
                                                   .Field("_info", &S::_info)
                                                   .Field("_mapInfo", &S::_mapInfo)
                                                   .Field("_mapText", &S::_mapText);
    return fields;
}

void MapTutorialStep::Construct(std::shared_ptr<Hud::GameplayScreen> gameplayScreen) {
    _gameplayScreen = std::move(gameplayScreen);
}

// A screen already given through Construct wins. The resolver may have none, and MapAsync checks
// for that null.
void MapTutorialStep::OnConstruct(Engine::IResolver& resolver) {
    if (!_gameplayScreen)
        _gameplayScreen = resolver.TryResolve<Hud::GameplayScreen>();
}

std::vector<TutorialSubStep> MapTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return PickupMapAsync(ct); }, [this, ct] { return MapAsync(ct); }};
}

Engine::Task<> MapTutorialStep::PickupMapAsync(Engine::CancellationToken ct) {
    const Consumables::ConsumablePersistenceId* mapId = AuthoredId(_pickupableId);
    if (!mapId)
        throw Engine::InvalidOperationException("Step '" + Path() + "': _pickupableId is not set.");
    // Held as a pointer so that the lambda can copy it and read the current amount at each test.
    const Engine::IReadOnlyReactiveProperty<int>* stock = &GetConsumableAmountProp(*mapId);
    auto owned = [stock] { return stock->Value() > 0; };
    SendStepStartAnalytics(&_info);
    if (owned())
        co_return;
    const World::WorldObjectId* pickupId = AuthoredId(_worldObjectId);
    Engine::Transform* target = nullptr;
    // With no world object authored the target stays null: the task is shown without a place to
    // point at and the wait rests on the stock alone.
    if (pickupId)
        target = (co_await GetObjectAsync<World::WorldObjectFlow>(_worldObjectId->Id(), ct))->GetTransform();
    ShowScreen(_info, target, false, nullptr);
    // The pickup's saved goal can end the sub-step even with a stock of 0; returning here comes
    // before the scope, so no arrow appears.
    if (pickupId && IsSavedGoalReached(pickupId))
        co_return;
    StepTargetScope scope(*this);
    scope.ShowArrow(target, _info.ArrowPositionY());
    if (target) {
        scope.ShowIndicator(target, _info.Icon());
        if (_info.FocusOnStart())
            FocusTargetAsync(target);
    }
    if (!owned())
        co_await Engine::WaitUntil(owned, ct);
    scope.HideIndicator();
}

Engine::Task<> MapTutorialStep::MapAsync(Engine::CancellationToken ct) {
    // Made before anything can suspend or return, so input is blocked from the start and every
    // exit below releases it.
    MapLessonScope lesson(*this, BlockPlayerInput(), HighlightInfoComponent());
    ShowScreen(_mapInfo, nullptr, true, nullptr);
    // An expedition's HUD makes no minimap: waiting for one would keep input blocked for good.
    if (IsExpedition() || !GameplayScreenPresenter() || !_gameplayScreen) {
        Engine::Log::Error("Step '{}': no minimap in this level, the map lesson ends here.", Path());
        co_return;
    }
    Hud::MinimapButton* buttonWidget = _gameplayScreen->GetMinimapButton();
    Engine::Transform* button = buttonWidget ? buttonWidget->GetTransform() : nullptr;
    // The height is read from _info, not from the _mapInfo shown above, so changing _mapInfo does
    // not move this arrow. A height of 40 gives an offset of 40 / 20 = 2.
    lesson.CoverHud(*_gameplayScreen, button, static_cast<float>(_info.ArrowPositionY()) / kUiArrowOffsetDivisor);

    Hud::GameplayScreenPresenter* hud = GameplayScreenPresenter();
    // Two waits in a fixed order: first for the presenter to exist, then for it to run. The
    // pointer is fetched between them, which is what lets the second condition dereference it.
    auto made = [hud] { return hud->Presenter(Hud::HudScreenKind::Minimap) != nullptr; };
    co_await Engine::WaitUntil(made, ct);
    Hud::AnyScreenPresenter* presenter = hud->Presenter(Hud::HudScreenKind::Minimap).get();
    auto opened = [presenter] { return presenter->IsRunning(); };
    co_await Engine::WaitUntil(opened, ct);
    // The cover goes as soon as the minimap runs, before the lesson on its own screen begins.
    lesson.RestoreHud();

    auto* screen = dynamic_cast<Minimap::MinimapScreen*>(presenter->Screen());
    if (!screen)
        throw Engine::InvalidOperationException("Step '" + Path() + "': the minimap presenter runs no minimap screen.");
    lesson.ShowLesson(*screen, _mapText.LocalizeText(kDefaultMapText));
    auto closed = [presenter] { return !presenter->IsRunning(); };
    {
        LinkedWaitScope race(ct);
        // These coroutine lambdas capture nothing and take their inputs by value. Parameters are
        // copied into the coroutine's frame, while captures would stay in the lambda object, which
        // ends with this block even if a wait is still being wound up.
        auto waitClosed = [](decltype(closed) isClosed, Engine::CancellationToken token) -> Engine::Task<> {
            co_await Engine::WaitUntil(isClosed, token);
        };
        auto firstDrag = [](Engine::Observable<Engine::PointerEventData> drags, Engine::CancellationToken token) -> Engine::Task<> {
            co_await Engine::FirstAsync(std::move(drags), token);
        };
        auto firstZoom = [](Engine::Observable<float> zooms, Engine::CancellationToken token) -> Engine::Task<> {
            co_await Engine::FirstAsync(std::move(zooms), token);
        };
        std::vector<Engine::Task<>> waits;
        waits.push_back(firstDrag(screen->OnDragAsObservable(), race.Token()));
        // A minimap without a zoom slider still works: a drag or the close ends the race.
        if (Minimap::MinimapSlider* slider = screen->MinimapZoomSlider())
            waits.push_back(firstZoom(slider->OnZoomSliderChangeAsObserver(), race.Token()));
        // The close races too, so a player who shuts the minimap without touching it does not
        // leave the lesson waiting for a drag.
        waits.push_back(waitClosed(closed, race.Token()));
        co_await Engine::WhenAny(std::move(waits));
    }
    lesson.StopHand();
    // After a drag or a zoom the text stays until the player closes the minimap. If the close won
    // the race, this condition already holds.
    co_await Engine::WaitUntil(closed, ct);
    lesson.ClearText();
}

} // namespace Tarnvale::Gameplay::Tutorial

/*
 * Stands between the level's task logic and one task screen, together with the focus object that
 * Run builds for that screen. Show and Hide pass a task's content on to the screen, and
 * RunCompleteAsync plays the completion and then clears the focus target. Calls that need the
 * focus object test for it first, so before Run and after Dispose they end as a no-op, an empty
 * subscription or a finished task. Most calls to the screen itself make no such test and need a
 * presenter built with a screen.
 */
#include "game/progression/screen/TutorialScreenPresenter.h"

#include <utility>

#include "engine/rx/Disposable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/progression/ITutorialInfo.h"
#include "game/progression/ITutorialTargetProvider.h"
#include "game/progression/screen/TutorialScreen.h"
#include "game/progression/screen/TutorialScreenFocus.h"

namespace Tarnvale::Gameplay::Tutorial {

namespace {
// Moves the source out before cancelling it, so code that runs inside Cancel already finds the
// member null and a nested call does nothing. A null source is skipped.
void CancelAndDrop(std::unique_ptr<Engine::CancellationTokenSource>& cts) {
    if (auto source = std::move(cts)) {
        source->Cancel();
        source->Dispose();
    }
}
} // namespace

TutorialScreenPresenter::TutorialScreenPresenter(std::shared_ptr<TutorialScreen> screen,
                                                 std::shared_ptr<Player::PlayerInputService> input,
                                                 std::shared_ptr<Interaction::ICameraTargetingService> cameras,
                                                 std::shared_ptr<Hud::GameplayScreen> gameplayScreen)
    : _screen(std::move(screen)), _input(std::move(input)), _cameras(std::move(cameras)),
      _gameplayScreen(std::move(gameplayScreen)) {
    // The handle is taken while the screen exists, because Dispose can no longer ask the screen
    // itself once its object is gone.
    if (_screen)
        _screenAlive = _screen->GetHandleAs<TutorialScreen>();
}

TutorialScreenPresenter::~TutorialScreenPresenter() { Dispose(); }

void TutorialScreenPresenter::Init() { _screen->Init(); }

void TutorialScreenPresenter::Run(Utils::Tutorial::TutorialFlow& flow, World::WorldObjectFlow* cinematicInteractable) {
    _flow = &flow;
    // A repeated Run stops the earlier focus object explicitly, before the assignment below
    // destroys it.
    if (_screenFocus)
        _screenFocus->Stop();
    _screenFocus = std::make_unique<TutorialScreenFocus>(*_screen, _input, _cameras, _gameplayScreen.get(),
                                                         cinematicInteractable);
    _screen->RequiredItems().Init(flow, *_screenFocus);
    _screenFocus->Run();
}

void TutorialScreenPresenter::Show(ITutorialInfo& info, ITutorialUnlockPriceFlow* unlockPriceFlow,
                                   Engine::Transform* target, bool activeSortingLayer) {
    // A task without focus on click passes null instead of skipping the call, so the focus object
    // hears of each new task and not just of those with a target.
    if (_screenFocus)
        _screenFocus->SetTarget(info.FocusOnClick() ? target : nullptr);
    _screen->Show(info, unlockPriceFlow, activeSortingLayer);
    if (_screenFocus)
        _screenFocus->SetClickHerePanelActive(info.IsClickHerePanelActive());
    _screen->SetIcon(info.Icon());
}

void TutorialScreenPresenter::Hide() { _screen->Hide(); }

void TutorialScreenPresenter::SetCollectedAmount(int amount) { _screen->SetCollectedAmount(amount); }

Engine::Task<> TutorialScreenPresenter::RunCompleteAsync() {
    // A completion still running from an earlier call has its token cancelled before this one gets
    // a source of its own.
    CancelAndDrop(_runCompeteCts);
    _runCompeteCts = std::make_unique<Engine::CancellationTokenSource>();
    co_await _screen->ShowCompleteAsync(_runCompeteCts->Token());
    _screen->TaskHide();
    // Tested after the wait and not before it, as Dispose may have taken the focus object away in
    // the meantime.
    if (_screenFocus) {
        _screenFocus->RemoveTarget();
        _screenFocus->SetClickHerePanelActive(false);
    }
}

void TutorialScreenPresenter::FocusTarget(Engine::Transform* target) {
    if (_screenFocus)
        _screenFocus->FocusTarget(target);
}

Engine::Task<> TutorialScreenPresenter::FocusTargetAsync(Engine::Transform* target, float duration,
                                                         Engine::CancellationToken ct) {
    // Without a focus object the caller gets a task that is already finished, so awaiting it does
    // not hold up a step. Note that the token and the duration change places in the call below.
    if (!_screenFocus)
        return Engine::CompletedTask();
    return _screenFocus->FocusTargetAsync(target, ct, duration);
}

void TutorialScreenPresenter::SetFocusTarget(Engine::Transform* target) {
    if (_screenFocus)
        _screenFocus->SetTarget(target);
}

void TutorialScreenPresenter::RemoveFocusTarget() {
    if (_screenFocus)
        _screenFocus->RemoveTarget();
}

void TutorialScreenPresenter::SetFocusProvider(std::shared_ptr<ITutorialTargetProvider> provider) {
    if (_screenFocus)
        _screenFocus->SetFocusProvider(std::move(provider));
}

std::shared_ptr<Engine::IDisposable> TutorialScreenPresenter::SubscribeFocusPanelClick(std::function<void()> onClick) {
    // The button is switched on here, but disposing the returned subscription does not switch it
    // off again.
    _screen->FocusButtonActive(true);
    return _screen->OnFocusButtonClickAsObservable().Subscribe([onClick = std::move(onClick)](const Engine::Unit&) {
        // Calling an empty std::function throws, so an empty callback is passed over on each
        // click.
        if (onClick)
            onClick();
    });
}

std::shared_ptr<Engine::IDisposable> TutorialScreenPresenter::SubscribeFocusEnd(std::function<void()> onFocusEnd) {
    if (!_screenFocus)
        return Engine::Disposable::Empty();
    return _screenFocus->OnEndFocusSubjectsAsObservable().Subscribe(
        [onFocusEnd = std::move(onFocusEnd)](Engine::Transform* const&) {
            if (onFocusEnd)
                onFocusEnd();
        });
}

std::shared_ptr<Engine::IDisposable> TutorialScreenPresenter::SubscribeFocusStart(
    std::function<void(Engine::Transform*)> onFocusStart) {
    // An empty callback is turned away once, before subscribing, so the lambda can call it without
    // a test on each event.
    if (!_screenFocus || !onFocusStart)
        return Engine::Disposable::Empty();
    return _screenFocus->OnStartFocusSubjectsAsObservable().Subscribe(
        [onFocusStart = std::move(onFocusStart)](Engine::Transform* const& target) { onFocusStart(target); });
}

bool TutorialScreenPresenter::IsWaitClickPanelState() const { return _screenFocus && _screenFocus->IsWaitClickPanelState(); }

bool TutorialScreenPresenter::HasCheatText() const { return _screen->CheatText() != nullptr; }

void TutorialScreenPresenter::ShowCheatText(const std::string& text) {
    if (Engine::Text* cheat = _screen->CheatText()) {
        cheat->GetGameObject()->SetActive(true);
        cheat->SetText(text);
    }
}

void TutorialScreenPresenter::HideCheatText() {
    if (Engine::Text* cheat = _screen->CheatText())
        cheat->GetGameObject()->SetActive(false);
}

// The destructor calls this again after an explicit Dispose. The second pass finds the source and
// the focus object already moved out and at most hides the screen once more.
void TutorialScreenPresenter::Dispose() {
    // The level's scope can outlive its objects: a screen already destroyed with them is not touched.
    if (_screen && _screenAlive)
        _screen->Hide();
    CancelAndDrop(_runCompeteCts);
    if (auto focus = std::move(_screenFocus))
        focus->Stop();
}

} // namespace Tarnvale::Gameplay::Tutorial

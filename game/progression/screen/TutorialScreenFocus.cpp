/*
 * Turns presses of the focus button into a camera trip to the current goal, and runs a repeating
 * pointer hint beside it. Run starts the click subscription and the hint loop on one cancellation
 * token, and Stop cancels that token and releases what is held. A click asks the target provider
 * first and falls back to the stored target. The focused flag admits one focus at a time, and
 * together with the click-panel flag it also holds the hint back.
 */
#include "game/progression/screen/TutorialScreenFocus.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/scene/Handle.h"
#include "engine/rx/Unit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "game/interaction/cameras/CameraTargetingHandleAsyncExtension.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/interaction/visuals/WorldObjectComponentVisual.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/progression/GetVisualTargetExtension.h"
#include "game/progression/ITutorialTargetProvider.h"
#include "game/progression/screen/TutorialScreen.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Tutorial {

namespace {
const int kFocusTrigger = Engine::Animator::StringToHash("Focus");
const int kIdleTrigger = Engine::Animator::StringToHash("Idle");
// One value fills all three axes, so the cinematic object waits at (1000, 1000, 1000) between
// focuses.
const glm::vec3 kCinematicParking(1000.0f);
constexpr float kFlashSeconds = 0.3f;

float FrameDelta() {
    Engine::PlayerLoop* loop = Engine::PlayerLoop::Current();
    // With no current player loop the delta is 0, so the idle countdown stands still.
    return loop ? loop->DeltaTime() : 0.0f;
}
} // namespace

TutorialScreenFocus::TutorialScreenFocus(TutorialScreen& screen, std::shared_ptr<Player::PlayerInputService> input,
                                         std::shared_ptr<Interaction::ICameraTargetingService> cameras,
                                         Hud::GameplayScreen* gameplayScreen, World::WorldObjectFlow* cinematicInteractable)
    : _screen(screen), _input(std::move(input)), _cameras(std::move(cameras)), _gameplayScreen(gameplayScreen),
      _cinematicInteractable(cinematicInteractable), _cts(std::make_unique<Engine::CancellationTokenSource>()) {}

TutorialScreenFocus::~TutorialScreenFocus() { Stop(); }

// Call before Stop. The token source is made only in the constructor and Stop gives it up, so an
// instance cannot be run again.
void TutorialScreenFocus::Run() {
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    Engine::CancellationToken token = _cts->Token();
    _disposable->Add(_screen.OnFocusButtonClickAsObservable().Subscribe(
        [this, token](const Engine::Unit&) { FocusClickAsync(token).Forget(); }));
    SetClickHerePanelWorkAsync(token).Forget();
}

void TutorialScreenFocus::Stop() {
    // Each member is moved into a local before it is used, so a second Stop, such as the
    // destructor's after an explicit one, finds null and does nothing. Cancelling comes first, so
    // pending work is told to end before the subscription and the panel's block go.
    if (auto cts = std::move(_cts)) {
        cts->Cancel();
        cts->Dispose();
    }
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    if (auto block = std::move(_clickHerePanelInputBlock))
        block->Dispose();
    _isWaitClickPanelState = false;
}

Engine::Transform* TutorialScreenFocus::Target() const { return _target.Get(); }

void TutorialScreenFocus::SetTarget(Engine::Transform* target) {
    // A handle is kept, not the raw pointer, because the goal's object may be destroyed while it
    // is still the target.
    _target = target ? target->GetHandleAs<Engine::Transform>() : Engine::Handle<Engine::Transform>();
    // A provider alone is enough to enable the button. SetFocusProvider does not refresh it, so
    // set the provider before calling this with a null target.
    _screen.FocusButtonActive(target != nullptr || _targetProvider != nullptr);
}

void TutorialScreenFocus::RemoveTarget() {
    _target = {};
    _targetProvider.reset();
    _screen.FocusButtonActive(false);
}

void TutorialScreenFocus::FocusTarget(Engine::Transform* target) {
    // After Stop there is no token to run on, so the request is dropped.
    if (!_cts)
        return;
    FocusTargetAsync(target, _cts->Token(), 1.0f).Forget();
}

Engine::Task<> TutorialScreenFocus::FocusClickAsync(Engine::CancellationToken ct) {
    // The press answers the click-here panel, so its input block is released before any focus
    // takes its own.
    SetClickHerePanelActive(false);
    // The local copy keeps the provider alive across the await below, even if RemoveTarget drops
    // the member meanwhile.
    if (std::shared_ptr<ITutorialTargetProvider> provider = _targetProvider) {
        auto [isExpedition, id] = provider->IsExpedition();
        // An expedition goal opens by its id and involves no camera focus.
        if (isExpedition) {
            provider->ShowExpedition(id);
            co_return;
        }
        Engine::Transform* target = co_await provider->GetTarget(ct);
        FocusTargetAsync(target, ct, 1.0f).Forget();
        co_return;
    }
    FocusTargetAsync(_target.Get(), ct, 1.0f).Forget();
}

Engine::Task<> TutorialScreenFocus::FocusTargetAsync(Engine::Transform* target, Engine::CancellationToken ct, float duration) {
    // Also covers a provider that came back with no target. A second press during a focus ends
    // here.
    if (_isFocused || !target || target->IsDestroyed())
        co_return;
    Engine::Handle<Engine::Transform> handle = target->GetHandleAs<Engine::Transform>();
    // Set before the start stream fires, so a subscriber that asks for another focus is refused.
    _isFocused = true;
    _onStartFocusSubjects.OnNext(target);

    // Every exit, a cancelled one too, leaves the camera, the input, the cinematic object and both
    // buttons as they were, and tells the end stream: a focus left half done would refuse every
    // later one for the level.
    // A level unloaded during the focus has destroyed the screen, this focus and the cinematic
    // object before the cancellation resumes this: the exit then touches none of them.
    struct Exit {
        TutorialScreenFocus& self;
        Engine::Handle<Engine::Transform> target;
        Engine::Handle<Engine::Component> screen;
        Engine::Handle<Engine::Component> cinematic;
        std::shared_ptr<Engine::IDisposable> block;
        std::shared_ptr<Interaction::ICameraTargetingHandle> camera;
        ~Exit() {
            // The camera and input are released before the screen is checked, since they must be
            // let go even when the level's objects are gone.
            if (camera)
                camera->Finish();
            if (block)
                block->Dispose();
            // The focus belongs to the level's screen: with the screen gone, so is the focus.
            if (screen.IsDestroyed())
                return;
            if (World::WorldObjectFlow* flow = self._cinematicInteractable; flow && !cinematic.IsDestroyed()) {
                flow->Stop();
                flow->GetTransform()->SetPosition(kCinematicParking);
            }
            // Cleared before the end stream fires, so a subscriber may start the next focus from
            // its callback.
            self._isFocused = false;
            self._screen.FocusButtonActive(!target.IsDestroyed());
            self._screen.RequiredItems().RequiredItemsButtonActive(true);
            // Subscribers get null when the target died during the focus, so they must accept it.
            self._onEndFocusSubjects.OnNext(target.IsDestroyed() ? nullptr : target.Get());
        }
    } exit{*this, handle, _screen.GetHandle(),
           _cinematicInteractable ? _cinematicInteractable->GetHandle() : Engine::Handle<Engine::Component>(), nullptr, nullptr};

    if (_cinematicInteractable) {
        _cinematicInteractable->RunAsync().Forget();
        _cinematicInteractable->GetTransform()->SetPosition(target->Position());
    }
    _screen.FocusButtonActive(false);
    _screen.RequiredItems().RequiredItemsButtonActive(false);
    // The block and the camera handle go straight into the exit object, so a cancellation during
    // the waits below still releases both.
    exit.block = _input->BlockInput();
    exit.camera = _cameras->Enqueue(target);
    co_await Interaction::CameraTargetingHandleAsyncExtension::WaitForFocusAsync(*exit.camera, ct);
    // The target is fetched again through the handle because it may have been destroyed while the
    // camera travelled.
    const bool flashed = co_await ChangeColorOnFocusAsync(handle.Get(), ct);
    // False can also mean that only the second flash was refused. The extra wait then follows the
    // time already spent on flashing.
    if (!flashed)
        co_await Engine::Delay(duration, ct);
}

Engine::Task<bool> TutorialScreenFocus::ChangeColorOnFocusAsync(Engine::Transform* target, Engine::CancellationToken ct) {
    Interaction::WorldObjectComponentVisual* visual = target ? GetVisualTargetExtension::GetVisualTarget(*target) : nullptr;
    if (!visual)
        co_return false;
    if (!visual->ChangeColorState(kFlashSeconds, kFlashSeconds, Engine::Ease::InSine, ct))
        co_return false;
    // One flash takes 0.3 s up and 0.3 s down. Two frames are added so the first has ended before
    // the second starts: at 60 frames per second that is about 0.63 s, and 1.23 s for both.
    co_await Engine::Delay(2.0 * kFlashSeconds + 2.0 * FrameDelta(), ct);
    const bool second = visual->ChangeColorState(kFlashSeconds, kFlashSeconds, Engine::Ease::InSine, ct);
    co_await Engine::Delay(2.0 * kFlashSeconds, ct);
    co_return second;
}

void TutorialScreenFocus::SetClickHerePanelActive(bool isActive) {
    if (Engine::Transform* panel = _screen.ClickHerePanel())
        panel->GetGameObject()->SetActive(isActive);
    _screen.FocusImageActive(isActive);
    if (isActive) {
        // While the panel is up it holds exactly one block: a second switch-on must not orphan it.
        if (!_clickHerePanelInputBlock)
            _clickHerePanelInputBlock = _input->BlockInput();
        if (Engine::Animator* animator = _screen.ClickHereAnimator())
            animator->SetTrigger(kFocusTrigger);
        _isWaitClickPanelState = true;
        return;
    }
    // The idle trigger and the flag change only if a block was held, so switching off a panel that
    // is not up, as each focus click may do, merely hides the panel and image again.
    if (auto block = std::move(_clickHerePanelInputBlock)) {
        block->Dispose();
        if (Engine::Animator* animator = _screen.ClickHereAnimator())
            animator->SetTrigger(kIdleTrigger);
        _isWaitClickPanelState = false;
    }
}

bool TutorialScreenFocus::Busy() const {
    return _isWaitClickPanelState || (_gameplayScreen && _gameplayScreen->HandAnimatorIsPlaying()) || _isFocused;
}

Engine::Task<> TutorialScreenFocus::SetClickHerePanelWorkAsync(Engine::CancellationToken ct) {
    co_await Engine::Delay(HintStartDelay, ct);
    while (true) {
        co_await Engine::NextFrame(ct);
        while (Busy())
            co_await Engine::NextFrame(ct);
        // Unlike the click-here panel, the hint takes no input block and leaves the waiting flag
        // alone, so the player can keep moving.
        _screen.FocusImageActive(true);
        if (Engine::Animator* animator = _screen.ClickHereAnimator())
            animator->SetTrigger(kFocusTrigger);
        // 3 iterations of 1.1 s keep the hint up for 3.3 s.
        co_await Engine::Delay(ClickHereIterations * ClickHereIterationSeconds, ct);
        // The click-here panel uses the same image and animator. If it came up during the wait,
        // switching them off here would take away its pointer, so they are left on.
        if (!_isWaitClickPanelState && !(_gameplayScreen && _gameplayScreen->HandAnimatorIsPlaying())) {
            _screen.FocusImageActive(false);
            if (Engine::Animator* animator = _screen.ClickHereAnimator())
                animator->SetTrigger(kIdleTrigger);
        }
        float idle = AfkTime;
        while (idle > 0.0f) {
            // Movement or a busy moment restarts the full 60 s instead of pausing it: 59 s idle
            // and then one step means another 60 s before the next hint.
            if (_input->IsMoving() || Busy())
                idle = AfkTime;
            else
                idle -= FrameDelta();
            co_await Engine::NextFrame(ct);
        }
    }
}

} // namespace Tarnvale::Gameplay::Tutorial

/*
 * Turns the flow's state into popups, effects, toasts and animation without changing the cycle
 * itself. The flow calls the popup and toast methods directly, stage effects arrive through its
 * collect observable, and AnimationLoopAsync polls its state, work time and time left. OnInit has
 * to find the flow and services before OnRun subscribes and starts the loop. Long-running work
 * hangs on three cancellation sources, for the animation loop, the progress fill and the speed-up
 * screen, so each can be stopped without the others.
 */
#include "game/buildings/collector/CollectorBuildingView.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/buildings/SpeedUpScreen.h"
#include "game/buildings/collector/CollectorBuildingAnimations.h"
#include "game/buildings/collector/CollectorBuildingData.h"
#include "game/buildings/collector/CollectorBuildingFlow.h"
#include "game/buildings/collector/CollectorBuildingInteractable.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/ids/NamedIdCodec.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"
#include "game/presentation/audio/SoundServiceBase.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/popups/ProgressScreen.h"
#include "game/presentation/popups/TimeSkipPopupScreen.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/services/ads/RewardedAdResult.h"

namespace Tarnvale::Gameplay::Buildings {

namespace {
constexpr float kToastRise = 2.0f;

// Leaves the caller's pointer null, so it can be called again or on a source that was never made.
// Cancelling comes first, because disposing alone would not tell the waiting coroutine to stop.
void CancelSource(std::unique_ptr<Engine::CancellationTokenSource>& source) {
    if (!source)
        return;
    source->Cancel();
    source->Dispose();
    source.reset();
}

// Owns the presenter until its run has ended, however the view goes on.
Engine::Task<> RunCollectorSpeedUpAsync(std::shared_ptr<SpeedUpScreenPresenter> presenter,
                                        Gameplay::Ui::ScreenOpenType openType, Engine::CancellationToken ct) {
    co_await presenter->RunAsync(openType, ct);
}

// Reads whichever state is current on layer 0, so callers yield a frame after starting an
// animation before they ask. Without an animator the length is 0.
float ClipLength(Engine::Animator* animator) {
    return animator ? animator->GetCurrentAnimatorStateInfo(0).length : 0.0f;
}

// Restarts the current state at a fraction of its length, 0.25 being a quarter in. The clamp keeps
// a work time below zero or above the full duration from pointing outside the clip.
void JumpTo(Engine::Animator* animator, float normalizedTime) {
    if (!animator)
        return;
    const auto info = animator->GetCurrentAnimatorStateInfo(0);
    animator->Play(info.shortNameHash, 0, std::clamp(normalizedTime, 0.0f, 1.0f));
}
} // namespace

const Engine::FieldList<CollectorBuildingView>& CollectorBuildingView::Fields() {
    using V = CollectorBuildingView;
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("CollectorBuildingView")
                                                   .Field("_animations", &V::_animations)
                                                   .Field("_skinRenderer", &V::_skinRenderer)
                                                   .Field("_toastPoint", &V::_toastPoint)
                                                   .Field("_collectedVfxId", &V::_collectedVfxId)
                                                   .Field("_collectedSoundId", &V::_collectedSoundId)
                                                   .Field("_collectedParent", &V::_collectedParent)
                                                   .Field("_itemsCollectedInRow", &V::_itemsCollectedInRow)
                                                   .Field("_itemsCollectedStep", &V::_itemsCollectedStep)
                                                   .Field("_collectorBuilding", &V::_collectorBuilding);
    return fields;
}

// Copies the authored fields only. Popups, subscriptions and cancellation sources belong to one
// running view, and _flow and the services are looked up again by OnInit.
CollectorBuildingView::CollectorBuildingView(const CollectorBuildingView& other)
    : Interaction::WorldObjectComponentVisual(other), _animations(other._animations), _skinRenderer(other._skinRenderer),
      _toastPoint(other._toastPoint), _collectedVfxId(other._collectedVfxId), _collectedSoundId(other._collectedSoundId),
      _collectedParent(other._collectedParent), _itemsCollectedInRow(other._itemsCollectedInRow),
      _itemsCollectedStep(other._itemsCollectedStep), _collectorBuilding(other._collectorBuilding) {}

// The animation loop's lambdas capture this, so its token must be cancelled before the view goes.
// The speed-up screen's source is cancelled here or by the next ShowSpeedUpScreen; OnClear leaves
// it running.
CollectorBuildingView::~CollectorBuildingView() {
    CancelSource(_cts);
    CancelSource(_showProgressCts);
    CancelSource(_speedUpScreenCts);
}

// These four point at scene objects and have to be moved to the copy's own. The ids and the shared
// _collectorBuilding asset stay as copied.
void CollectorBuildingView::OnCopied(const Engine::CopyMap& map) {
    Interaction::WorldObjectComponentVisual::OnCopied(map);
    _animations = map.MapAs(_animations);
    _skinRenderer = map.MapAs(_skinRenderer);
    _toastPoint = map.MapAs(_toastPoint);
    _collectedParent = map.MapAs(_collectedParent);
}

// The span points at the _skinRenderer member itself, so it is valid only while this view lives.
// An unset renderer gives an empty span instead of one null entry.
std::span<Engine::MeshRenderer* const> CollectorBuildingView::GetSkinRenderers() {
    if (!_skinRenderer)
        return {};
    return {&_skinRenderer, 1};
}

// Whether the popup is open is read from the presenter each time, not stored, so a screen the
// presenter no longer has counts as closed.
Gameplay::Ui::ProgressScreen* CollectorBuildingView::ProgressScreen() const {
    return _progressScreenPresenter ? _progressScreenPresenter->Screen() : nullptr;
}

Gameplay::Ui::TimeSkipPopupScreen* CollectorBuildingView::TimeSkipPopupScreen() const {
    return _timeSkipPopupScreenPresenter ? _timeSkipPopupScreenPresenter->Screen() : nullptr;
}

void CollectorBuildingView::OnInit() {
    _flow = GetFlow<CollectorBuildingFlow>();
    _collectorBuildingInteractable = _flow->Get<CollectorBuildingInteractable>();
    // ShowToast uses the consumables service without a null test, so it is resolved as required.
    // The services fetched with TryResolve may be null and are tested where they are used.
    _consumables = _flow->Resolve<Consumables::ConsumablesService>();
    _toastsService = _flow->TryResolve<Toasts::ToastsService>();
    _vfxService = _flow->TryResolve<Vfx::VfxService>();
    _soundService = _flow->TryResolve<Audio::SoundServiceBase>();
    _gameplayScreenPresenter = _flow->TryResolve<Hud::GameplayScreenPresenter>();
}

void CollectorBuildingView::OnRun() {
    // Stage n plays at child n - 1, so 5 stages need 5 children. A missing parent counts as 0
    // children and fails too, since the flow's config check demands at least one stage.
    const int children = _collectedParent ? _collectedParent->ChildCount() : 0;
    if (children < _flow->Config().Stages)
        throw Engine::InvalidOperationException("There are not enough children");
    // Ending the previous subscription and loop first keeps a second run from playing stage
    // effects twice or having two loops steer one animator.
    if (_disposable)
        _disposable->Dispose();
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    CancelSource(_cts);
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    _disposable->Add(_flow->OnCollectAsObservable().Subscribe([this](const int& stage) { OnStage(stage); }));
    AnimationLoopAsync(_cts->Token()).Forget();
}

void CollectorBuildingView::OnClear() {
    if (_disposable)
        _disposable->Dispose();
    _disposable.reset();
    if (_showTimeSkipDisposable)
        _showTimeSkipDisposable->Dispose();
    _showTimeSkipDisposable.reset();
    CancelSource(_showProgressCts);
    CancelSource(_cts);
    // A flag left set would make the next run's show call return early and open nothing.
    _progressPopupIsShowing = false;
    _timeSkipPopupIsShowing = false;
    Interaction::WorldObjectComponentVisual::OnClear();
}

// Stages count from 1 and children from 0. The sound plays even when the stage has no point; only
// the effects need one.
void CollectorBuildingView::OnStage(int stage) {
    Engine::Transform* point = _collectedParent ? (stage >= 1 && stage <= _collectedParent->ChildCount() ? _collectedParent->GetChild(stage - 1) : nullptr) : nullptr;
    PlayCollectedSound();
    if (!point)
        return;
    for (int i = 0; i < _itemsCollectedInRow; ++i) {
        glm::vec3 position = point->Position();
        // Offsets run along x from one step below the point: 3 items with a step of 2 land at -2,
        // 0 and 2, and the default of 1 item with step 0 lands on the point itself.
        position.x += static_cast<float>(i * _itemsCollectedStep - _itemsCollectedStep);
        PlayCollectedVfx(position);
    }
}

void CollectorBuildingView::PlayCollectedVfx(glm::vec3 point) {
    // The quaternion is glm's identity, w first, so the effect plays unrotated.
    if (_vfxService)
        _vfxService->PlayOnceAsync(_collectedVfxId, point, glm::quat(1, 0, 0, 0)).Forget();
}

void CollectorBuildingView::PlayCollectedSound() {
    if (_soundService)
        _soundService->RequestSoundPlay(_collectedSoundId);
}

void CollectorBuildingView::ShowToast(const std::vector<Consumables::RewardAmountConfig>& rewards) {
    if (!_toastsService || !_toastPoint)
        return;
    for (const auto& row : rewards) {
        // A row the catalogue lacks was not given, so it shows nothing either.
        const Consumables::ConsumableData* data = _consumables->Data().GetData(row.Name);
        if (!data)
            continue;
        Toasts::ConsumableToastArgs args;
        args.PersistenceId = data->Id()->GetGuid();
        args.Amount = row.Amount;
        args.WorldPoint = _toastPoint->Position() + glm::vec3(0.0f, kToastRise, 0.0f);
        _toastsService->ShowConsumableToast(args);
    }
}

// Popups sit over the zone the player stands in, or over the view's own object when the building
// has no interactable.
Engine::Transform* CollectorBuildingView::PopupPoint() const {
    return _collectorBuildingInteractable ? _collectorBuildingInteractable->GetGameObject()->GetTransform()
                                          : GetGameObject()->GetTransform();
}

Engine::Task<> CollectorBuildingView::TryShowProgressPopupAsync() {
    // The flow calls this on every work tick. The flag stays set after the fill has ended, and
    // also when no screen came back, so the popup is not requested again until
    // HideProgressPopupAsync clears it.
    if (IsProgressPopupShown() || _progressPopupIsShowing || !_gameplayScreenPresenter)
        co_return;
    _progressScreenPresenter =
        _gameplayScreenPresenter->ScreenPopups().ShowScreen<Gameplay::Ui::ProgressScreenPresenter, Gameplay::Ui::ProgressScreen>(
            PopupPoint(), Gameplay::Ui::ScreenOpenType::Interactable, 1.0f);
    CancelSource(_showProgressCts);
    _showProgressCts = std::make_unique<Engine::CancellationTokenSource>();
    _progressPopupIsShowing = true;
    Gameplay::Ui::ProgressScreen* screen = ProgressScreen();
    if (!screen)
        co_return;
    const float duration = _flow->Config().WorkDuration;
    // The fill starts from the time already worked: 7 of 10 left starts it at 3. The last tick can
    // push the work time below zero, and the max keeps the start from passing the duration.
    const float start = duration - std::max(_flow->CurrentWorkTime(), 0.0f);
    try {
        co_await screen->ShowProgressPopupAsync(duration, _showProgressCts->Token(), start);
    } catch (const Engine::OperationCanceledException&) {
    }
}

void CollectorBuildingView::HideProgressPopupAsync() {
    // Cleared before the open test, so that a show that produced no screen can be tried again
    // later.
    _progressPopupIsShowing = false;
    if (!IsProgressPopupShown())
        return;
    // The fill is stopped before its screen is closed, so it does not go on driving a popup that
    // is going away.
    CancelSource(_showProgressCts);
    _progressScreenPresenter->Stop();
}

void CollectorBuildingView::ShowSpeedUpPopup() {
    // Repeated interactions during a reload land here, so an open popup or a set flag ends the
    // call. HideSpeedUpPopup has to clear the flag before another popup can open.
    if (TimeSkipPopupScreen() || _timeSkipPopupIsShowing || !_gameplayScreenPresenter)
        return;
    _timeSkipPopupIsShowing = true;
    _timeSkipPopupScreenPresenter = _gameplayScreenPresenter->ScreenPopups()
                                        .ShowScreen<Gameplay::Ui::TimeSkipPopupScreenPresenter, Gameplay::Ui::TimeSkipPopupScreen>(
                                            PopupPoint(), Gameplay::Ui::ScreenOpenType::Interactable, 1.0f);
    Gameplay::Ui::TimeSkipPopupScreen* screen = TimeSkipPopupScreen();
    if (!screen)
        return;
    if (_collectorBuilding)
        screen->SetTitle(_collectorBuilding->Title, _flow->Config().Label);
    if (_showTimeSkipDisposable)
        _showTimeSkipDisposable->Dispose();
    _showTimeSkipDisposable = std::make_shared<Engine::CompositeDisposable>();
    screen->SetInProgress(0.0f, 0.0f);
    const float duration = _flow->Config().ReloadDuration;
    // Negative values mean that no reload is running and leave the popup as it is. The screen is
    // looked up on each change instead of being captured, so an update after the popup has closed
    // finds null and does nothing.
    _showTimeSkipDisposable->Add(_flow->TimeLeft().Subscribe([this, duration](const double& left) {
        if (left < 0.0)
            return;
        if (auto* popup = TimeSkipPopupScreen())
            popup->SetInProgress(static_cast<float>(left), duration);
    }));
    _showTimeSkipDisposable->Add(screen->OnSkipButtonClickAsObserver().Subscribe(
        [this](const Engine::Unit&) { ShowSpeedUpScreen(*_flow, Gameplay::Ui::ScreenOpenType::RequiredClick); }));
}

// The flow calls this on every work tick too, mostly with nothing open. The subscriptions go
// before the presenter stops, so neither a time update nor a skip click reaches a closing popup.
void CollectorBuildingView::HideSpeedUpPopup() {
    _timeSkipPopupIsShowing = false;
    if (_showTimeSkipDisposable)
        _showTimeSkipDisposable->Dispose();
    _showTimeSkipDisposable.reset();
    if (TimeSkipPopupScreen())
        _timeSkipPopupScreenPresenter->Stop();
}

void CollectorBuildingView::ShowSpeedUpScreen(ISpeedUpAgent& agent, Gameplay::Ui::ScreenOpenType openType) {
    // Replacing the pointer does not destroy an earlier presenter in mid-run, because its
    // coroutine holds its own shared_ptr. Cancelling the old source then tells that run to end
    // before the new one starts.
    _speedUpScreenPresenter =
        std::make_shared<SpeedUpScreenPresenter>(agent, Services::Ads::RewardedAdsLocation::SpeedUpCollector);
    CancelSource(_speedUpScreenCts);
    _speedUpScreenCts = std::make_unique<Engine::CancellationTokenSource>();
    RunCollectorSpeedUpAsync(_speedUpScreenPresenter, openType, _speedUpScreenCts->Token()).Forget();
}

// One pass covers one cycle: work, back, then the done animation during the reload. Every await
// takes ct, so OnClear, a rerun or the destructor can stop the loop at whichever step it has
// reached.
Engine::Task<> CollectorBuildingView::AnimationLoopAsync(Engine::CancellationToken ct) {
    const CollectorBuildingConfig& config = _flow->Config();
    Engine::Animator* animator = _animations ? _animations->GetAnimator() : nullptr;
    auto done = [this] { return _flow->GetState() == CollectorBuildingState::Done; };
    while (true) {
        co_await Engine::WaitUntil([this] { return _flow->CurrentWorkTime() > 0.0f; }, ct);
        if (!done()) {
            if (_animations)
                _animations->PlayWork();
            // Gives the animator a frame to enter the state just started; ClipLength would
            // otherwise measure the one before.
            co_await Engine::Yield(ct);
            const float work = ClipLength(animator);
            // Stretches the clip over the whole work time: a 2 second clip and a WorkDuration of
            // 10 give speed 0.2. With 7 of 10 left, the jump below starts it at 0.3, so a cycle
            // loaded halfway resumes at the matching pose.
            const float speed = work / config.WorkDuration;
            if (animator) {
                animator->SetSpeed(speed);
                JumpTo(animator, 1.0f - _flow->CurrentWorkTime() / config.WorkDuration);
            }
            // The work animation stands still while nobody works.
            while (!done()) {
                if (animator)
                    animator->SetSpeed(_flow->IsWorking() ? speed : 0.0f);
                co_await Engine::Yield(ct);
            }
        }
        if (_animations)
            _animations->PlayBack();
        co_await Engine::Yield(ct);
        const float back = ClipLength(animator);
        // The work loop can leave the speed at 0 or at its stretched value. The back clip has to
        // run at normal speed for the delay below to match its length.
        if (animator)
            animator->SetSpeed(1.0f);
        co_await Engine::Delay(back, ct);
        co_await Engine::WaitUntil([this] { return _flow->TimeLeft().Value() > 0.0; }, ct);
        if (_animations)
            _animations->PlayDone();
        co_await Engine::Yield(ct);
        // The done clip is spread over the part of the reload that the back clip leaves: a reload
        // of 60 and a back clip of 2 leave 58, so a 29 second clip runs at 0.5. When the back clip
        // is as long as the reload or longer, the test below skips this, avoiding a division by
        // zero or a negative speed.
        const float rest = config.ReloadDuration - back;
        if (animator && rest > 0.0f) {
            animator->SetSpeed(ClipLength(animator) / rest);
            JumpTo(animator, 1.0f - (static_cast<float>(_flow->TimeLeft().Value()) - back) / rest);
        }
    }
}

} // namespace Tarnvale::Gameplay::Buildings

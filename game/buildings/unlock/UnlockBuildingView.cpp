/*
 * Shows the popup of an unlockable object, pays its price from the player's consumables and marks
 * a waiting claim with an offscreen indicator. The base class turns interaction enter and exit
 * into showing and hiding; the derived class builds the screen and wires its buttons. Clicks
 * change the flow, and the flow's state property leads back to UpdatePopup, which picks the panel
 * for the state. Paying runs as a separate coroutine per price row, which brings units as flying
 * icons land. Three lifetimes are kept apart: the view's bag, the popup's bag and the payment
 * token, which outlives a single popup.
 */
#include "game/buildings/unlock/UnlockBuildingView.h"

#include <algorithm>

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "game/core/ids/NamedIdCodec.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/buildings/SpeedUpConfig.h"
#include "game/buildings/SpeedUpScreen.h"
#include "game/buildings/ui/UnlockBuildingScreen.h"
#include "game/buildings/ui/UnlockConsumablesAmountPanel.h"
#include "game/buildings/ui/UnlockConsumablesPopupPanel.h"
#include "game/buildings/ui/UnlockProgressPanel.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/buildings/unlock/UnlockBuildingInteractable.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/vibration/VibrationService.h"
#include "game/core/utils/random/EngineRandomImpl.h"
#include "game/core/utils/random/IRandom.h"
#include "game/presentation/audio/SoundServiceBase.h"
#include "game/presentation/hud/ConsumableCounterView.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/services/ads/RewardedAdResult.h"
#include "game/services/ads/RewardedAdsService.h"

namespace Tarnvale::Gameplay::Buildings {

namespace {
// A lone or first icon takes the short time and the last of several the long one; the others fall
// between, so no icon is due after the last.
constexpr float kFirstFlight = 0.25f;
constexpr float kLastFlight = 0.5f;
// Slack added to the wait so that the last arrival has run before the remainder is taken.
constexpr float kAfterLastFlight = 0.05f;
constexpr float kFlightScale = 0.4f;
constexpr float kStartJitter = 0.3f;

// Owns the presenter until its run has ended, however the view goes on.
Engine::Task<> RunSpeedUpAsync(std::shared_ptr<SpeedUpScreenPresenter> presenter, Engine::CancellationToken ct) {
    co_await presenter->RunAsync(Gameplay::Ui::ScreenOpenType::RequiredClick, ct);
}
} // namespace

// ---- UnlockBuildingViewBase

const Engine::FieldList<UnlockBuildingViewBase>& UnlockBuildingViewBase::Fields() {
    using V = UnlockBuildingViewBase;
    // Only the authored fields are listed; the flow, the interactable and the subscriptions are
    // set at run time by OnInit and OnRun.
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("UnlockBuildingViewBase")
                                                   .Field("_unlockVfxAnchor", &V::_unlockVfxAnchor)
                                                   .Field("_skinRenderer", &V::_skinRenderer)
                                                   .Field("_unlockVfxId", &V::_unlockVfxId)
                                                   .Field("_unlockSoundId", &V::_unlockSoundId);
    return fields;
}

// The copied pointers still aim at the source's anchor and renderer until OnCopied remaps them.
UnlockBuildingViewBase::UnlockBuildingViewBase(const UnlockBuildingViewBase& other)
    : Interaction::WorldObjectComponentVisual(other), _unlockVfxAnchor(other._unlockVfxAnchor),
      _skinRenderer(other._skinRenderer), _unlockVfxId(other._unlockVfxId), _unlockSoundId(other._unlockSoundId) {}

void UnlockBuildingViewBase::OnCopied(const Engine::CopyMap& map) {
    Interaction::WorldObjectComponentVisual::OnCopied(map);
    _unlockVfxAnchor = map.MapAs(_unlockVfxAnchor);
    _skinRenderer = map.MapAs(_skinRenderer);
}

// The interactable is looked up through the flow, so without a flow both stay null and OnRun
// subscribes to nothing.
void UnlockBuildingViewBase::OnInit() {
    _flow = GetFlow<UnlockBuildingFlow>();
    _unlockBuildingInteractable = _flow ? _flow->Get<UnlockBuildingInteractable>() : nullptr;
}

void UnlockBuildingViewBase::OnRun() {
    // Emptied first, so that running again does not leave two subscriptions that each show the
    // popup.
    _interaction.Clear();
    if (!_unlockBuildingInteractable)
        return;
    _interaction.Add(_unlockBuildingInteractable->OnInteractAsObservable().Subscribe(
        [this](Interaction::IInteractAgent* const&) { ShowPopup(); }));
    _interaction.Add(_unlockBuildingInteractable->OnExitInteractAsObservable().Subscribe(
        [this](Interaction::IInteractAgent* const&) { HidePopup(); }));
}

// Interaction events are cut before the popup goes, so none can bring it back during the teardown.
void UnlockBuildingViewBase::OnClear() {
    _interaction.Clear();
    DestroyPopup();
    Interaction::WorldObjectComponentVisual::OnClear();
}

std::span<Engine::MeshRenderer* const> UnlockBuildingViewBase::GetSkinRenderers() {
    if (!_skinRenderer)
        return {};
    // The span points at the member itself, so it must not outlive this view, and it shows a later
    // change of _skinRenderer.
    return {&_skinRenderer, 1};
}

// Reached both from an interaction and from the Claim state, so a popup that is already up is
// refreshed rather than created twice.
void UnlockBuildingViewBase::ShowPopup() {
    if (IsPopupShown()) {
        UpdatePopup(_flow->GetState());
        return;
    }
    // The popup stands at the interaction point, or at this view's own object when there is none.
    Engine::Transform* point =
        _unlockBuildingInteractable ? _unlockBuildingInteractable->GetGameObject()->GetTransform() : GetGameObject()->GetTransform();
    CreatePopup(point);
}

void UnlockBuildingViewBase::HidePopup() {
    if (!IsPopupShown())
        return;
    // An unclaimed reward keeps its popup after the player leaves; it is redrawn because the claim
    // panel depends on whether an agent is present. In other states the popup closes.
    if (_flow->GetState() == UnlockBuildingStates::Claim)
        UpdatePopup(UnlockBuildingStates::Claim);
    else
        DestroyPopup();
}

// The three effects are optional: each does nothing when its service is not bound, and this one
// also needs an anchor.
void UnlockBuildingViewBase::PlayUnlockVfx() {
    if (!_unlockVfxAnchor || !_flow)
        return;
    if (auto vfx = _flow->TryResolve<Vfx::VfxService>())
        vfx->PlayOnceAsync(_unlockVfxId, _unlockVfxAnchor->Position(), glm::quat(1, 0, 0, 0)).Forget();
}

void UnlockBuildingViewBase::PlayUnlockSound() {
    if (!_flow)
        return;
    if (auto sounds = _flow->TryResolve<Audio::SoundServiceBase>())
        sounds->RequestSoundPlay(_unlockSoundId);
}

void UnlockBuildingViewBase::PlayUnlockVibration() {
    if (!_flow)
        return;
    if (auto vibrations = _flow->TryResolve<Core::VibrationService>())
        vibrations->Vibrate();
}

// ---- UnlockBuildingView

const Engine::FieldList<UnlockBuildingView>& UnlockBuildingView::Fields() {
    using V = UnlockBuildingView;
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("UnlockBuildingView")
                                                   .Base(UnlockBuildingViewBase::Fields())
                                                   .Field("_titleText", &V::_titleText)
                                                   .Field("_tileLocalized", &V::_tileLocalized)
                                                   .Field("_resultIconSprite", &V::_resultIconSprite)
                                                   .Field("_offscreenIndicatorId", &V::_offscreenIndicatorId);
    return fields;
}

// Only authored values are copied. Services, popup and subscriptions start empty and are set up by
// the copy's own OnInit.
UnlockBuildingView::UnlockBuildingView(const UnlockBuildingView& other)
    : UnlockBuildingViewBase(other), _titleText(other._titleText), _tileLocalized(other._tileLocalized),
      _resultIconSprite(other._resultIconSprite), _offscreenIndicatorId(other._offscreenIndicatorId) {}

UnlockBuildingView::~UnlockBuildingView() = default;

UnlockBuildingScreen* UnlockBuildingView::Screen() const {
    return _presenter ? _presenter->Screen() : nullptr;
}

bool UnlockBuildingView::IsPopupShown() const {
    return Screen() != nullptr;
}

void UnlockBuildingView::OnInit() {
    // Must run first, because it sets the flow dereferenced on the next line; the object therefore
    // has to have an UnlockBuildingFlow.
    UnlockBuildingViewBase::OnInit();
    UnlockBuildingFlow& flow = *Flow();
    // The consumables service is required, while the collaborators fetched with TryResolve may be
    // null and are checked where they are used.
    _consumables = flow.Resolve<Consumables::ConsumablesService>();
    _hud = flow.TryResolve<Hud::GameplayScreenPresenter>();
    _hudScreen = flow.TryResolve<Hud::GameplayScreen>();
    _toasts = flow.TryResolve<Toasts::ToastsService>();
    _indicators = flow.TryResolve<Indicators::OffscreenIndicatorsService>();
    _random = flow.TryResolve<Utils::Random::IRandom>();
    // The fallback lets the payment flights use _random without a null check.
    if (!_random)
        _random = std::make_shared<Utils::Random::EngineRandomImpl>();
    // All three bindings are needed for the speed-up screen. The answer is taken once here; it
    // guards OpenSpeedUp and is passed to the progress panel.
    _canSpeedUp = flow.TryResolve<ILevelSpeedUpConfigId>() && flow.TryResolve<Gameplay::Ui::ScreenFactory>() &&
                  flow.TryResolve<Services::Ads::RewardedAdsService>();
    _viewBag = std::make_shared<Engine::CompositeDisposable>();
    // Subscribing replays the current state at once, so this has to follow the resolves above: a
    // state saved as Claim shows the popup and adds its indicator right here.
    _viewBag->Add(flow.StateProperty().Subscribe([this](const UnlockBuildingStates& state) { OnStateChanged(state); }));
}

void UnlockBuildingView::OnStateChanged(UnlockBuildingStates state) {
    if (state != UnlockBuildingStates::Claim) {
        RemoveIndicator();
        return;
    }
    ShowPopup();
    // The _indicator check keeps a single indicator, and an empty id means the object has none.
    if (_indicators && !_offscreenIndicatorId.empty() && !_indicator) {
        // The id is filled as a loaded field would be: first its text, then the deserialize hook.
        Core::ScriptableId kind;
        kind.SetStringValue(_offscreenIndicatorId);
        kind.OnAfterDeserialize();
        _indicator = _indicators->Add(kind, GetGameObject()->GetTransform());
        if (_indicator && !_resultIconSprite.empty())
            _indicator->SetIcon(_resultIconSprite);
    }
}

// May be called repeatedly, since the pointer is cleared after the first removal.
void UnlockBuildingView::RemoveIndicator() {
    if (_indicator && _indicators)
        _indicators->Remove(_indicator);
    _indicator = nullptr;
}

void UnlockBuildingView::CreatePopup(Engine::Transform* popupPoint) {
    // Without a HUD presenter there is no popup at all, and IsPopupShown stays false.
    if (IsPopupShown() || !_hud)
        return;
    _presenter = _hud->ScreenPopups().ShowScreen<UnlockBuildingScreenPresenter, UnlockBuildingScreen>(
        popupPoint, Gameplay::Ui::ScreenOpenType::Interactable, 1.0f);
    // Created once and kept across popups, so closing one does not cancel a payment under way;
    // OnClear does that.
    if (!_payIn)
        _payIn = std::make_unique<Engine::CancellationTokenSource>();
    // A screen can be gone without DestroyPopup having run, so subscriptions of the previous popup
    // are dropped before new ones are made.
    if (_popupBag)
        _popupBag->Dispose();
    _popupBag = std::make_shared<Engine::CompositeDisposable>();
    _useButtonsIsWork.clear();

    UnlockBuildingScreen* screen = Screen();
    if (!screen)
        return;
    UnlockBuildingFlow* flow = Flow();
    if (auto* rows = screen->ConsumablesPanel()) {
        _popupBag->Add(rows->OnUseButtonClickAsObservable().Subscribe(
            [this](const int& index) { UseButtonWorkAsync(index, _payIn->Token()).Forget(); }));
        // CompletePrice checks the rows and the state itself, so a click while units are missing
        // changes nothing.
        _popupBag->Add(rows->OnCompleteUseButtonClickAsObservable().Subscribe(
            [flow](const Engine::Unit&) { flow->CompletePrice(); }));
    }
    if (auto* progress = screen->ProgressPanel())
        _popupBag->Add(progress->OnSkipButtonClickAsObservable().Subscribe([this](const Engine::Unit&) { OpenSpeedUp(); }));
    // This button is shown only for an Idle object with no price rows, so it can go straight to
    // Unlocked.
    _popupBag->Add(screen->OnEmptyCompleteButtonClickAsObservable().Subscribe(
        [flow](const Engine::Unit&) { flow->SetState(UnlockBuildingStates::Unlocked); }));
    // For a timed object this is the Claim -> Unlocked edge on which the flow runs its unlock
    // actions.
    if (auto* claim = screen->ClaimPanel())
        _popupBag->Add(claim->OnClaimUnlockButtonClickAsObservable().Subscribe(
            [flow](const Engine::Unit&) { flow->SetState(UnlockBuildingStates::Unlocked); }));
    // Added last because it replays the state at once and thereby fills the new screen with the
    // right panel.
    _popupBag->Add(flow->StateProperty().Subscribe([this](const UnlockBuildingStates& state) { UpdatePopup(state); }));
}

void UnlockBuildingView::OpenSpeedUp() {
    // The countdown may have ended between the panel being drawn and the click, so the state is
    // checked again.
    if (!_canSpeedUp || Flow()->GetState() != UnlockBuildingStates::Progress)
        return;
    // Ends an earlier run before its presenter is replaced; that run holds its own reference to
    // the old presenter until it finishes.
    CancelSpeedUp();
    _speedUpSource = std::make_unique<Engine::CancellationTokenSource>();
    _speedUp = std::make_shared<SpeedUpScreenPresenter>(*Flow(), Services::Ads::RewardedAdsLocation::SpeedUpFix);
    RunSpeedUpAsync(_speedUp, _speedUpSource->Token()).Forget();
}

void UnlockBuildingView::CancelSpeedUp() {
    if (!_speedUpSource)
        return;
    _speedUpSource->Cancel();
    _speedUpSource->Dispose();
    _speedUpSource.reset();
}

void UnlockBuildingView::DestroyPopup() {
    // The speed-up screen is cancelled even when no popup is up. _payIn is left alone, so units
    // already on their way are still brought.
    CancelSpeedUp();
    if (_popupBag)
        _popupBag->Dispose();
    _popupBag.reset();
    // The panels are hidden before the presenter stops, while the screen can still be reached.
    if (IsPopupShown()) {
        if (auto* progress = Screen()->ProgressPanel())
            progress->Hide();
        if (auto* rows = Screen()->ConsumablesPanel())
            rows->Hide();
        _presenter->Stop();
    }
}

void UnlockBuildingView::OnClear() {
    // Both bags go first, so that no state change can redraw or reopen the popup during the rest
    // of the teardown.
    if (_popupBag)
        _popupBag->Dispose();
    if (_viewBag)
        _viewBag->Dispose();
    _viewBag.reset();
    RemoveIndicator();
    CancelSpeedUp();
    _speedUp.reset();
    if (_payIn) {
        // Cancels the waiting payments and makes the icons still in flight bring nothing when they
        // land.
        _payIn->Cancel();
        _payIn->Dispose();
    }
    _payIn.reset();
    _useButtonsIsWork.clear();
    // The base part comes last; its OnClear calls DestroyPopup, which closes the screen that is
    // still up.
    UnlockBuildingViewBase::OnClear();
}

// Redraws the whole popup for the state and may be called at any time: it does nothing without a
// screen, and hiding all panels first means repeated calls do not stack them.
void UnlockBuildingView::UpdatePopup(UnlockBuildingStates state) {
    UnlockBuildingScreen* screen = Screen();
    if (!screen)
        return;
    UnlockBuildingFlow& flow = *Flow();
    // The speed-up screen belongs to the countdown panel.
    if (state != UnlockBuildingStates::Progress)
        CancelSpeedUp();
    screen->HidePanels();
    screen->SetTitle(_tileLocalized, _titleText);

    switch (state) {
    case UnlockBuildingStates::Idle:
        // A priced object shows its rows, and a free one the bare completion button.
        if (flow.IsConsumablesUnlock()) {
            if (auto* rows = screen->ConsumablesPanel())
                rows->Show(flow);
        } else if (auto* empty = screen->EmptyCompleteButtonContainer()) {
            empty->SetActive(true);
        }
        break;
    case UnlockBuildingStates::Progress:
        if (auto* progress = screen->ProgressPanel())
            progress->Show(flow, _resultIconSprite, _canSpeedUp);
        break;
    case UnlockBuildingStates::Claim:
        if (auto* claim = screen->ClaimPanel()) {
            const auto* interactable = Interactable();
            claim->Show(interactable && interactable->HasAgent(), _resultIconSprite);
        }
        break;
    case UnlockBuildingStates::Unlocked:
        DestroyPopup();
        // Returns instead of breaking, because the screen has just been stopped and must not be
        // laid out again.
        return;
    }
    screen->RebuildLayout();
}

// Returns what was really taken, which can be less than asked when the player owns less by then.
int UnlockBuildingView::TakeUnits(size_t row, int units) {
    return Flow()->BringConsumables(row, units);
}

// Pays one price row: works out how many units can go in, sends a limited number as flying icons
// that bring one unit each on landing, waits for them, then brings the rest in one step. Different
// rows may be paid at the same time, but a second click on a row being paid is ignored.
Engine::Task<> UnlockBuildingView::UseButtonWorkAsync(int index, Engine::CancellationToken ct) {
    if (std::find(_useButtonsIsWork.begin(), _useButtonsIsWork.end(), index) != _useButtonsIsWork.end() ||
        !IsPopupShown())
        co_return;
    _useButtonsIsWork.push_back(index);
    // Removes the busy mark on every way out, early returns and a failed wait included; otherwise
    // the row's button would stay dead.
    struct Done {
        std::vector<int>& list;
        int index;
        ~Done() { std::erase(list, index); }
    } done{_useButtonsIsWork, index};

    UnlockBuildingFlow& flow = *Flow();
    const auto& price = flow.Config().UnlockPrice;
    if (index < 0 || static_cast<size_t>(index) >= price.size())
        co_return;
    const size_t row = static_cast<size_t>(index);
    const auto& entry = price[row];
    const auto* data = _consumables->Data().GetData(entry.Name);
    const int left = flow.GetMissingAmount(row);
    if (left >= 1 && data) {
        int owned = 0;
        _consumables->TryGetAmount(*data->Id(), owned);
        // Bounded by both need and stock. With 5 units missing, a player owning 3 pays 3 and one
        // owning 50 pays 5.
        const int toWithdraw = std::clamp(owned, 0, left);

        Hud::ConsumableCounterView* counter = nullptr;
        if (_hudScreen)
            counter = _hudScreen->GetConsumableCounter(data->Id()->GetGuid());
        UnlockConsumablesAmountPanel* target = nullptr;
        if (UnlockBuildingScreen* screen = Screen(); screen && screen->ConsumablesPanel())
            target = screen->ConsumablesPanel()->GetConsumablePanelsRoot(*data->Id());
        // Without a panel for this consumable nothing is brought, and only the completion check at
        // the end still runs.
        if (target) {
            // Icons need both end points and the toasts service. If one is missing, flights is 0
            // and the full amount is brought after the short wait.
            const int flights = (_toasts && counter && counter->GetIconTransform() && target->IconTransform())
                                    ? std::min(toWithdraw, kMaxFlights)
                                    : 0;
            float lastDuration = 0.0f;
            for (int i = 0; i < flights; ++i) {
                float duration = kFirstFlight;
                if (flights > 1 && i == flights - 1)
                    duration = kLastFlight;
                else if (i > 0)
                    duration = kFirstFlight + _random->NextFloat(kLastFlight - kFirstFlight);
                // Ends up as the time of the last icon, the longest of the series, so waiting for
                // it covers the earlier ones too.
                lastDuration = duration;
                glm::vec3 start = counter->GetIconTransform()->Position();
                // Shifts the random value to be centred on zero: a draw of 0.6 gives +0.3 and a
                // draw of 0 gives -0.3, so the icons do not start from one spot.
                start.y += _random->NextFloat(2 * kStartJitter) - kStartJitter;
                start.z = 0;
                const glm::vec3 end = target->IconTransform()->Position();
                Engine::Transform* icon = target->IconTransform();
                // An arrival after the view's clear (its source cancelled) brings nothing.
                auto alive = _payIn ? _payIn->Token() : Engine::CancellationToken{};
                _toasts->ShowConsumableFlyToastToObject(
                    data->Id()->GetGuid(), start, end, duration, glm::vec3(kFlightScale), Engine::Ease::Linear,
                    [this, row, icon, alive] {
                        if (alive.IsCancellationRequested())
                            return;
                        TakeUnits(row, 1);
                        // Redraws after each landing so the row shows the new amount; if the popup
                        // has closed meanwhile, this does nothing.
                        UpdatePopup(Flow()->GetState());
                        // Icons can land faster than the punch ends. The old tween is killed and
                        // the scale reset, so that the next punch starts from 1 and not from a
                        // half-grown icon.
                        Engine::Tweens::Kill(icon);
                        icon->SetLocalScale(glm::vec3(1));
                        Engine::Tweens::PunchScale(icon, glm::vec3(0.3f), 0.2f, 10, 1);
                    });
            }
            // One icon gives a wait of 0.25 + 0.05 = 0.3, several give 0.5 + 0.05 = 0.55.
            co_await Engine::Delay(lastDuration + kAfterLastFlight, ct);
            // The landed icons brought one unit each, so only the difference is left: 12 units
            // with 5 icons leave 7.
            const int rest = toWithdraw - flights;
            if (rest > 0)
                TakeUnits(row, rest);
            UpdatePopup(flow.GetState());
        }
    }
    // A single-row price completes by itself once it is full, while several rows wait for the
    // complete button. If the state has already left Idle, CompletePrice changes nothing.
    if (flow.IsSingleConsumableUnlock() && flow.GetMissingAmount(row) < 1)
        flow.CompletePrice();
}

} // namespace Tarnvale::Gameplay::Buildings

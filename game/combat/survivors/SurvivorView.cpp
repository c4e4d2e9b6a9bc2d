/*
 * Drives what the player sees of a survivor. Init takes the skin and looks up services that may be
 * absent; WorkAsync shows the idle state, waits for the flow's saved flag and plays the unlock
 * sequence; clear gives back what init and the later calls took. The popup methods run beside
 * WorkAsync, called by the interactable, and both sides write the same floating text, with the
 * flow's unlocked flag deciding whose text may stand.
 */
#include "game/combat/survivors/SurvivorView.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/combat/survivors/SurvivorAnimations.h"
#include "game/combat/survivors/SurvivorFlow.h"
#include "game/combat/survivors/SurvivorSkinView.h"
#include "game/combat/survivors/SurvivorSkinsPool.h"
#include "game/combat/survivors/SurvivorsData.h"
#include "game/core/ids/ScriptableIdAsset.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/popups/ProgressScreen.h"
#include "game/presentation/ui/Billboard.h"
#include "game/presentation/ui/GameplayScreenPopups.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Combat {

SurvivorView::SurvivorView() = default;
SurvivorView::~SurvivorView() = default;

// The copied component pointers still refer to the source's parts until OnCopied maps them; the
// runtime members keep their defaults, so the copy has to go through its own init.
SurvivorView::SurvivorView(const SurvivorView& other)
    : WorldObjectComponentBase(other), _offscreenIndicatorId(other._offscreenIndicatorId), _animations(other._animations),
      _unlockDuration(other._unlockDuration), _text(other._text), _viewRoot(other._viewRoot), _skinRoot(other._skinRoot) {}

const Engine::FieldList<SurvivorView>& SurvivorView::Fields() {
    using V = SurvivorView;
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("SurvivorView")
                                                   .Field("_offscreenIndicatorId", &V::_offscreenIndicatorId)
                                                   .Field("_animations", &V::_animations)
                                                   .Field("_unlockDuration", &V::_unlockDuration)
                                                   .Field("_text", &V::_text)
                                                   .Field("_viewRoot", &V::_viewRoot)
                                                   .Field("_skinRoot", &V::_skinRoot);
    return fields;
}

void SurvivorView::OnCopied(const Engine::CopyMap& map) {
    WorldObjectComponentBase::OnCopied(map);
    _animations = map.MapAs(_animations);
    _text = map.MapAs(_text);
    _viewRoot = map.MapAs(_viewRoot);
    _skinRoot = map.MapAs(_skinRoot);
}

void SurvivorView::OnInit() {
    _flow = GetFlow<SurvivorFlow>();
    if (!_flow)
        throw Engine::InvalidOperationException("SurvivorView '" + GetGameObject()->Name() + "' sits on no SurvivorFlow.");
    _survivorsData = _flow->GetSurvivorsData();
    _skinsPool = &_flow->Resolve<World::GameplayPoolsService>()->Get<SurvivorSkinsPool>();
    // Without a skin root the skin hangs under the survivor itself. A failure in Take leaves init
    // here, before any service or popup is held.
    _skin = SurvivorSkins::Take(*_skinsPool, *_flow->Id(), _skinRoot ? _skinRoot : GetTransform(), _animations);
    // Stays null where the service is absent, and UpdateOffscreenIndicator then does nothing.
    _offscreenIndicatorsService = _flow->TryResolve<Indicators::OffscreenIndicatorsService>();
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    // The HUD's popups come first, and the separately registered ones serve only without a HUD.
    // The shared owner keeps alive the object that the raw popups pointer was taken from, until
    // clear.
    if (auto hud = _flow->TryResolve<Hud::GameplayScreenPresenter>()) {
        _popups = &hud->ScreenPopups();
        _popupsOwner = hud;
    } else if (auto popups = _flow->TryResolve<Ui::GameplayScreenPopups>()) {
        _popups = popups.get();
        _popupsOwner = popups;
    }
    if (_text)
        Localization::DynamicLocalizationBinding::ManualSetLocalizedFont(_text);
}

void SurvivorView::OnClear() {
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
    SurvivorSkins::Return(_skinsPool, _flow ? _flow->TryGetId() : nullptr, _skin, _animations);
    UpdateOffscreenIndicator(false);
    // A popup must not stay anchored to a point that may go with the survivor.
    StopPopup();
    if (_viewRoot)
        _viewRoot->GetGameObject()->SetActive(false);
    // Cleared together with the owner, since the raw pointer is only good while the owner is held,
    // and only after StopPopup has closed the screen.
    _popups = nullptr;
    _popupsOwner.reset();
}

void SurvivorView::SetText(const std::string& text) {
    if (_text)
        _text->SetText(text);
}

void SurvivorView::ShowTargetText() { SetText(_flow->Config().TargetText); }

Engine::Task<> SurvivorView::WorkAsync(Engine::CancellationToken ct) {
    SurvivorFlow* flow = _flow;
    if (_skin)
        _skin->SetActive(true);
    SetText(flow->Config().StartText);
    if (_animations)
        _animations->PlayIdle();
    UpdateOffscreenIndicator(true);

    // Watches the saved flag and not the interaction, so the sequence starts whoever sets it.
    auto unlocked = [flow] { return flow->IsUnlocked(); };
    co_await Engine::WaitUntil(unlocked, ct);
    UpdateOffscreenIndicator(false);
    // Awaited, so the end text comes only after the animation; without animations it shows at
    // once. The walk animation at the end is merely started, and the task finishes without waiting
    // for it.
    if (_animations)
        co_await _animations->PlayUnlockAsync(ct);
    SetText(flow->Config().EndText);
    co_await Engine::Delay(kEndTextSeconds, ct);

    if (Ui::Billboard* billboard = flow->Get<Ui::Billboard>()) {
        billboard->Clear();
        billboard->GetGameObject()->SetActive(false);
    }
    if (_animations)
        _animations->PlayWalk();
}

// A presenter whose screen is gone counts as no popup, so the next attempt can open a new one.
Ui::ProgressScreen* SurvivorView::ProgressScreen() const {
    return _progressScreenPresenter ? _progressScreenPresenter->Screen() : nullptr;
}

Engine::Task<> SurvivorView::ShowProgressPopupAsync(Engine::Transform* popupPoint, Engine::CancellationToken ct) {
    if (ProgressScreen())
        co_return;
    if (_popups)
        _progressScreenPresenter = _popups->ShowScreen<Ui::ProgressScreenPresenter, Ui::ProgressScreen>(
            popupPoint, Ui::ScreenOpenType::Interactable, 1.0f);
    // Null both without a popups object and when the opened presenter has no screen; either case
    // ends in the same exception.
    Ui::ProgressScreen* screen = ProgressScreen();
    if (!screen)
        throw Engine::InvalidOperationException("ProgressScreen is not found");
    // The presenter is kept after this wait, whether it ends or is cancelled, until StopPopup lets
    // it go.
    co_await screen->ShowProgressPopupAsync(_unlockDuration, ct, 0.0f);
}

void SurvivorView::StopPopup() {
    // Forgotten at once: a popup still hiding must not count as shown by the next attempt.
    if (auto presenter = std::move(_progressScreenPresenter); presenter && presenter->Screen())
        presenter->Stop();
}

Engine::Task<> SurvivorView::HideProgressPopupAsync() {
    StopPopup();
    // Once the survivor is unlocked the text belongs to WorkAsync, and leaving the zone must not
    // overwrite the end text. The flow is null before init.
    if (_flow && !_flow->IsUnlocked())
        SetText(_flow->Config().StartText);
    co_return;
}

void SurvivorView::UpdateOffscreenIndicator(bool isEnabled) {
    if (!_offscreenIndicatorId || !_offscreenIndicatorsService)
        return;
    if (isEnabled) {
        if (!_offscreenIndicator)
            _offscreenIndicator = _offscreenIndicatorsService->Add(_offscreenIndicatorId->Id(), GetTransform());
        // Reached only with an indicator kind and the service present, so a survivor without an
        // indicator needs no SurvivorsData.
        if (!_survivorsData)
            throw Engine::InvalidOperationException("Survivor '" + _flow->ObjectName() + "' has no SurvivorsData for its icon.");
        if (_offscreenIndicator)
            _offscreenIndicator->SetIcon(_survivorsData->GetIcon(*_flow->Id()));
    } else if (_offscreenIndicator) {
        // The exchange empties the member as the indicator is handed over, so no pointer to a
        // removed indicator remains and disabling twice, as after an unlock and then a clear,
        // removes it once.
        _offscreenIndicatorsService->Remove(std::exchange(_offscreenIndicator, nullptr));
    }
}

} // namespace Tarnvale::Gameplay::Combat

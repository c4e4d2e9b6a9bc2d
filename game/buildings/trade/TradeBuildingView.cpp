/*
 * Turns the state of a trade building into an animation and a popup above it. OnInit looks up the
 * flow and the HUD's presenter, PlayWork and PlayDone then switch between the working, done and
 * idle looks, and OnClear takes the popup down. Both Play methods reuse a popup that is already up
 * and go through ShowPopup when they need a new one.
 */
#include "game/buildings/trade/TradeBuildingView.h"

#include "engine/reflect/FieldList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/trade/TradeBuildingAnimations.h"
#include "game/buildings/trade/TradeBuildingFlow.h"
#include "game/buildings/ui/TraderPopupScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<TradeBuildingView>& TradeBuildingView::Fields() {
    using V = TradeBuildingView;
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("TradeBuildingView")
                                                   .Field("_animations", &V::_animations)
                                                   .Field("_skinRenderer", &V::_skinRenderer);
    return fields;
}

TradeBuildingView::TradeBuildingView(const TradeBuildingView& other)
    : Interaction::WorldObjectComponentVisual(other), _animations(other._animations), _skinRenderer(other._skinRenderer) {}

TradeBuildingView::~TradeBuildingView() = default;

void TradeBuildingView::OnCopied(const Engine::CopyMap& map) {
    Interaction::WorldObjectComponentVisual::OnCopied(map);
    _animations = map.MapAs(_animations);
    _skinRenderer = map.MapAs(_skinRenderer);
}

// The span points at the member itself, so it must not outlive this view; without a renderer it is
// empty.
std::span<Engine::MeshRenderer* const> TradeBuildingView::GetSkinRenderers() {
    if (!_skinRenderer)
        return {};
    return {&_skinRenderer, 1};
}

void TradeBuildingView::OnInit() {
    _flow = GetFlow<TradeBuildingFlow>();
    // The flow must exist by now, while the presenter may be missing: ShowPopup then does nothing.
    _gameplayScreenPresenter = _flow->TryResolve<Hud::GameplayScreenPresenter>();
    _disposable = std::make_shared<Engine::CompositeDisposable>();
}

void TradeBuildingView::OnClear() {
    if (_disposable)
        _disposable->Dispose();
    _disposable.reset();
    if (TraderPopupScreen())
        _traderPopupScreenPresenter->Stop();
    Interaction::WorldObjectComponentVisual::OnClear();
}

// Asks the presenter on each call instead of keeping the screen, so the answer is null before the
// first popup and whenever the presenter holds no screen.
Buildings::TraderPopupScreen* TradeBuildingView::TraderPopupScreen() const {
    return _traderPopupScreenPresenter ? _traderPopupScreenPresenter->Screen() : nullptr;
}

void TradeBuildingView::ShowPopup() {
    if (!_gameplayScreenPresenter)
        return;
    // This replaces the held presenter, which is why callers first check that no popup is up.
    _traderPopupScreenPresenter =
        _gameplayScreenPresenter->ScreenPopups().ShowScreen<TraderPopupScreenPresenter, Buildings::TraderPopupScreen>(
            GetGameObject()->GetTransform(), Gameplay::Ui::ScreenOpenType::Interactable, 1.0f);
}

void TradeBuildingView::PlayWork(const Persistence::TradePersistent& entry) {
    if (_animations)
        _animations->PlayWork();
    if (!TraderPopupScreen())
        ShowPopup();
    // Asked again because ShowPopup may have opened nothing.
    auto* popup = TraderPopupScreen();
    if (!popup)
        return;
    const TradeInfoConfig* trade = _flow->GetTradeInfoConfig(entry);
    // Without a config for the entry the duration passed is 0, but the time left is still shown.
    popup->SetInProgress(static_cast<float>(entry.TimeLeft.Value()), trade ? static_cast<float>(trade->TradeDuration) : 0.0f);
}

// With a popup up, true gives it the done look and false stops it. Without one, true opens it
// first and false leaves it closed. The idle animation plays in all four cases.
void TradeBuildingView::PlayDone(bool isDone) {
    if (auto* popup = TraderPopupScreen()) {
        if (isDone)
            popup->SetDone();
        else
            _traderPopupScreenPresenter->Stop();
    } else if (isDone) {
        ShowPopup();
        if (auto* shown = TraderPopupScreen())
            shown->SetDone();
    }
    if (_animations)
        _animations->PlayIdle();
}

} // namespace Tarnvale::Gameplay::Buildings

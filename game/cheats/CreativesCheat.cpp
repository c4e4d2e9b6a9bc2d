/*
 * Connects two debug-panel requests to a level's HUD and to its interstitial ads. Initialize
 * subscribes handlers that hold a raw this, so Dispose has to remove them before the object goes
 * away. The first request switches HUD layers off and on, with _uiDisabled as the only memory
 * between presses. The second pauses the ads, or logs a warning when the level has no such
 * service.
 */
#include "game/cheats/CreativesCheat.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/cheats/CheatOptions.h"
#include "game/player/input/PlayerInputPresenter.h"
#include "game/presentation/hud/BoosterPanels.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/indicators/ArrowsPool.h"
#include "game/presentation/ui/JoystickInputView.h"
#include "game/progression/screen/TutorialScreen.h"
#include "game/progression/screen/TutorialScreenPresenter.h"
#include "game/services/ads/InterstitialsRewardedAdsService.h"

namespace Tarnvale::Project::Cheats {

CreativesCheat::CreativesCheat(std::shared_ptr<Gameplay::Hud::GameplayScreen> screen,
                               std::shared_ptr<Gameplay::Indicators::ArrowsPool> arrows,
                               std::shared_ptr<Gameplay::Tutorial::TutorialScreenPresenter> tutorialScreen,
                               std::shared_ptr<Gameplay::Player::PlayerInputPresenter> input,
                               std::shared_ptr<Services::Ads::InterstitialsRewardedAdsService> interstitials)
    : _screen(std::move(screen)), _arrows(std::move(arrows)), _tutorialScreen(std::move(tutorialScreen)),
      _input(std::move(input)), _interstitials(std::move(interstitials)) {}

void CreativesCheat::Initialize() {
    _options = CheatOptions::Current();
    _subscriptions.Add(_options->UIDisableRequested, [this] { UIDisable(); });
    _subscriptions.Add(_options->AdDisableRequested, [this] { AdDisable(); });
}

void CreativesCheat::Dispose() { _subscriptions.RemoveAll(); }

void CreativesCheat::UIDisable() {
    // Until the last line _uiDisabled holds the state before this press, which is also the
    // visibility to apply. On the first press it is false: alpha 0, arrows inactive, effects off.
    // On the second it is true and all of that is reversed.
    const float alpha = _uiDisabled ? 1.0f : 0.0f;
    if (Engine::CanvasGroup* group = _screen->CanvasGroup())
        group->SetAlpha(alpha);
    // Kept in a local because the screen is needed twice, for its alpha here and for
    // CompleteEnabled further down.
    Gameplay::Tutorial::TutorialScreen* task = _tutorialScreen ? &_tutorialScreen->Screen() : nullptr;
    if (task && task->CanvasGroup())
        task->CanvasGroup()->SetAlpha(alpha);
    if (_input && _input->View().CanvasGroup())
        _input->View().CanvasGroup()->SetAlpha(alpha);
    // The arrows are switched through their parent's game object, not through an alpha.
    if (_arrows && _arrows->DefaultParentWhenShowed())
        _arrows->DefaultParentWhenShowed()->GetGameObject()->SetActive(_uiDisabled);
    if (task)
        task->CompleteEnabled(_uiDisabled);
    // The button effects get their own switch besides the screen group's alpha.
    if (auto* booster = _screen->WeaponBoosterButton())
        booster->VfxEnabled(_uiDisabled);
    if (auto* shop = _screen->ShopButton())
        shop->VfxEnabled(_uiDisabled);
    if (auto* adOffer = _screen->AdOfferButton())
        adOffer->VfxEnabled(_uiDisabled);
    // Flipped last: flipped any earlier, the calls after it would get the opposite state to the
    // alpha.
    _uiDisabled = !_uiDisabled;
}

void CreativesCheat::AdDisable() {
    if (!_interstitials) {
        Engine::Log::Warning("[Cheats] InterstitialsRewardedAdsService is not available");
        return;
    }
    // Nothing in this class passes false, so a second press asks for the pause again and does not
    // lift it.
    _interstitials->Pause(true);
}

} // namespace Tarnvale::Project::Cheats

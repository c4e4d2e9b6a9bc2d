/*
 * Declares the object behind two debug buttons of a level, one for HUD visibility and one for ads.
 * Its dependencies come through the Inject list, where only the gameplay screen is required.
 * Initialize has to run before a button can have an effect, and Dispose ends the subscriptions.
 */
#pragma once

#include <memory>

#include "engine/di/IInitializable.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/cheats/CheatSubscriptions.h"

namespace Tarnvale::Gameplay::Hud {
class GameplayScreen;
}
namespace Tarnvale::Gameplay::Indicators {
class ArrowsPool;
}
namespace Tarnvale::Gameplay::Player {
class PlayerInputPresenter;
}
namespace Tarnvale::Gameplay::Tutorial {
class TutorialScreenPresenter;
}
namespace Tarnvale::Services::Ads {
class InterstitialsRewardedAdsService;
}

namespace Tarnvale::Project::Cheats {

class CheatOptions;

/// The Creatives buttons of a level: hides (and shows again) the HUD layers for clean pictures,
/// and pauses the timed rewarded interstitial. Layers a level lacks are left out.
class CreativesCheat : public Engine::IInitializable, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Gameplay::Hud::GameplayScreen, Engine::Optional<Gameplay::Indicators::ArrowsPool>,
                                  Engine::Optional<Gameplay::Tutorial::TutorialScreenPresenter>,
                                  Engine::Optional<Gameplay::Player::PlayerInputPresenter>,
                                  Engine::Optional<Services::Ads::InterstitialsRewardedAdsService>>;
    // The parameters follow the order of the Inject list. All but screen may be null, and nothing
    // is subscribed here yet.
    CreativesCheat(std::shared_ptr<Gameplay::Hud::GameplayScreen> screen, std::shared_ptr<Gameplay::Indicators::ArrowsPool> arrows,
                   std::shared_ptr<Gameplay::Tutorial::TutorialScreenPresenter> tutorialScreen,
                   std::shared_ptr<Gameplay::Player::PlayerInputPresenter> input,
                   std::shared_ptr<Services::Ads::InterstitialsRewardedAdsService> interstitials);

    void Initialize() override;
    void Dispose() override;

    /// A toggle: the first press hides, the next shows.
    void UIDisable();
    // Has no counterpart that resumes the ads.
    void AdDisable();

private:
    // Used without a null test, unlike the four optional pointers after it.
    std::shared_ptr<Gameplay::Hud::GameplayScreen> _screen;
    std::shared_ptr<Gameplay::Indicators::ArrowsPool> _arrows;
    std::shared_ptr<Gameplay::Tutorial::TutorialScreenPresenter> _tutorialScreen;
    std::shared_ptr<Gameplay::Player::PlayerInputPresenter> _input;
    std::shared_ptr<Services::Ads::InterstitialsRewardedAdsService> _interstitials;
    // Null until Initialize; the shared pointer then keeps the options alive as long as this
    // object holds them.
    std::shared_ptr<CheatOptions> _options;
    CheatSubscriptions _subscriptions;
    // True while this cheat has the HUD hidden. It is never read back from the layers, so a layer
    // changed elsewhere does not alter what the next press does.
    bool _uiDisabled = false;
};

} // namespace Tarnvale::Project::Cheats

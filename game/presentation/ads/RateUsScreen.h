#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"

namespace Engine {
class Button;
class Image;
class PlayerLoop;
class Transform;
} // namespace Engine

namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables

namespace Tarnvale::Pools {
class SceneObjectPoolBehaviour;
}

namespace Tarnvale::Services::Ratings {
class IRateUsService;
}

namespace Tarnvale::Gameplay::Ui {
class UiConsumableItemInfo;
}

namespace Tarnvale::Gameplay::Ui::Ads {

class AdOfferScreenRewardPanel;

/// One star of the rate-us row: its button and the image that shows it filled or empty.
struct StarButton {
    Engine::Button* Button = nullptr;
    Engine::Image* Image = nullptr;
    static const Engine::FieldList<StarButton>& Fields();
};

/// The "rate_us" screen: a row of stars (lowest rating first), "later", the rewards listed and the
/// reward panel. The top star asks for a review; any star ends the prompt and, a second later,
/// shows the first reward row for a claim. Every close counts as "later", also the closes after
/// "later" and after a claim. Calling order: Init, Run, Clear. Main thread.
class RateUsScreen : public ScreenBase {
public:
    static constexpr std::string_view LatterScreenAction = "later";
    static constexpr double DeleayRewardShowSeconds = 1.0;

    RateUsScreen() = default;
    /// The authored fields only.
    RateUsScreen(const RateUsScreen& other);

    std::string_view Name() const override { return ScreenName::RateUs; }

    /// Localizes the captions, keeps the service and the ledger (which outlive the run), and
    /// readies the reward panel over the item pool and the catalogue.
    void Init(Services::Ratings::IRateUsService& rateUsService,
              std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData,
              ::Tarnvale::Consumables::ConsumablesService& consumablesService);
    /// Wires the buttons and lists the rewards. Throws InvalidOperationException before Init.
    void Run();
    /// Empties the panel and the list and ends the subscriptions and a pending reward show.
    void Clear();
    /// The close button's clicks merged with the background's.
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;
    /// Fills the stars up to `starIndex`; a lower star ends the prompt, the top one asks for a
    /// review; a second later the reward panel shows the first reward row.
    Engine::Task<> OnStarClicked(int starIndex);
    /// Star i shows the filled sprite when i <= currentRating, the empty one otherwise.
    void UpdateStarVisuals(int currentRating);

    Engine::Button* LaterButton() const { return _laterButton; }
    const std::vector<StarButton>& Stars() const { return _starButtons; }
    AdOfferScreenRewardPanel* RewardPanel() const { return _adOfferScreenRewardPanel; }
    const std::vector<UiConsumableItemInfo*>& ItemInfos() const { return _itemInfos; }
    const std::string& StarFilledSprite() const { return _starFilledSprite; }
    /// The loop the reward show waits on; the current one when none is set.
    void SetLoop(Engine::PlayerLoop* loop) { _loop = loop; }

    static const Engine::FieldList<RateUsScreen>& Fields();

protected:
    /// A reward show still waiting would wake on a destroyed screen.
    void OnDestroy() override;

private:
    void ListRewards();

    Engine::Button* _backgroundButton = nullptr;
    Engine::Button* _laterButton = nullptr;
    Localization::DynamicLocalizedField _rateField;
    Localization::DynamicLocalizedField _descriptionField;
    Localization::DynamicLocalizedField _laterField;
    std::string _starFilledSprite;
    std::string _starEmptySprite;
    Engine::Transform* _consumableContainer = nullptr;
    AdOfferScreenRewardPanel* _adOfferScreenRewardPanel = nullptr;
    ::Tarnvale::Pools::SceneObjectPoolBehaviour* _pool = nullptr;
    std::vector<StarButton> _starButtons;

    Services::Ratings::IRateUsService* _rateUsService = nullptr;
    ::Tarnvale::Consumables::ConsumablesService* _consumablesService = nullptr;
    std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> _consumablesData;
    std::shared_ptr<Engine::CompositeDisposable> _disposables;
    std::vector<UiConsumableItemInfo*> _itemInfos;
    Engine::CancellationTokenSource _rewardShow;
    Engine::PlayerLoop* _loop = nullptr;
};

} // namespace Tarnvale::Gameplay::Ui::Ads

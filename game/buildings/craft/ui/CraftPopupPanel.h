#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/DynamicLocalizedField.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Gameplay::Ui {
class ConsumablesAmountPanel;
namespace Ads {
class ConsumablesRewardedAdButton;
}
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Gameplay::Buildings {

class CraftBuildingFlow;

/// The idle panel of the craft popup: the price rows for the chosen batch, the result, the batch
/// slider (1 up to the largest batch the player can pay), the craft button in its two looks and
/// the advert button that gives one of the record's RewardedAdConsumables rows.
class CraftPopupPanel : public Engine::Component {
public:
    CraftPopupPanel() = default;
    /// The authored fields only.
    CraftPopupPanel(const CraftPopupPanel& other);

    /// Localizes the button texts and hides the advert button.
    void Init();
    /// Clears the advert button and ends the shown idle state's subscriptions.
    void Clear();
    /// Fills the panel for `flow` in Idle and follows the slider and the owned amounts of the
    /// price rows while the flow stays Idle.
    void ShowIdle(CraftBuildingFlow& flow);
    /// The plain title from `binding`, `fallback` meanwhile; an empty result shows the icon title.
    void SetTitle(const Localization::DynamicLocalizationBinding& binding, const std::string& fallback);
    /// A title with an icon (views of other buildings put their own here).
    void SetTitleImage(const std::string& title, const std::string& iconSprite);
    void DisableSlider();
    void RestoreSlider();
    /// Sets the slider to 1..the largest affordable batch with the flow's batch size, hides it
    /// unless more than one is affordable, and stores the value it reads back as the batch size.
    void UpdateCraftAmountSlider(CraftBuildingFlow& flow);
    /// Units the owned amount of `row`'s consumable allows: owned / amount in whole numbers.
    int GetResultAmount(const Consumables::RewardAmountConfig& row) const;
    /// The price rows for the batch (owned, clamped to the need, out of the need), the craft
    /// button's look and the result panel, then the layouts.
    void UpdateConsumablePanels(CraftBuildingFlow& flow);
    void SetCraftButtonEnabled(bool enabled);

    Engine::Observable<float> OnAmountSliderClickAsObservable() const;
    Engine::Observable<Engine::Unit> OnCraftButtonClickAsObservable() const;

    /// The price-row panels found under their root, inactive ones included (found on first use).
    const std::vector<Ui::ConsumablesAmountPanel*>& ConsumablePanels();
    Ui::ConsumablesAmountPanel* ResultPanel() const { return _resultPanel; }
    Engine::Slider* AmountSlider() const { return _amountSlider; }
    Engine::GameObject* AmountSliderObject() const { return _amountSliderObj; }
    Engine::Button* CraftButtonEnabled() const { return _craftButtonEnabled; }
    Engine::Button* CraftButtonDisabled() const { return _craftButtonDisabled; }
    Ui::Ads::ConsumablesRewardedAdButton* RewardedAdButton() const { return _consumablesRewardedAdButton; }
    Engine::Text* TitleLabel() const { return _titleLabel; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<CraftPopupPanel>& Fields();

private:
    void ShowAdvertButton(CraftBuildingFlow& flow);
    void RebuildLayouts();

    Engine::Transform* _consumablePanelsRoot = nullptr;
    Engine::GameObject* _titleTextContainer = nullptr;
    Engine::Text* _titleLabel = nullptr;
    Engine::GameObject* _titleImageContainer = nullptr;
    Engine::Text* _titleImageText = nullptr;
    Engine::Image* _titleImage = nullptr;
    Ui::ConsumablesAmountPanel* _resultPanel = nullptr;
    Engine::GameObject* _amountSliderObj = nullptr;
    Engine::Slider* _amountSlider = nullptr;
    Engine::Button* _craftButtonEnabled = nullptr;
    Engine::Button* _craftButtonDisabled = nullptr;
    Ui::Ads::ConsumablesRewardedAdButton* _consumablesRewardedAdButton = nullptr;
    std::vector<Localization::DynamicLocalizedField> _craftButtonsText;

    std::vector<Ui::ConsumablesAmountPanel*> _consumablePanels;
    bool _panelsFound = false;
    Localization::DynamicLocalizationBinding _titleBinding;
    std::shared_ptr<Engine::CompositeDisposable> _showIdleDisposable;
    std::shared_ptr<const Consumables::ConsumablesData> _consumablesData;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
};

} // namespace Tarnvale::Gameplay::Buildings

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/consumables/RewardAmountConfig.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ads/RewardedAdButton.h"

namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables

namespace Tarnvale::Gameplay::Ui::Ads {

/// A rewarded-ad button that carries its own reward: each run shows one row drawn at random from
/// its list, and a paid advert of its own press gives the row that was on show at the press under
/// ("RewardedAd", "RV"), whatever was drawn since. With no rows it is a plain advert button.
class ConsumablesRewardedAdButton : public RewardedAdButton {
public:
    ConsumablesRewardedAdButton() = default;
    /// The authored fields only.
    ConsumablesRewardedAdButton(const ConsumablesRewardedAdButton& other);

    /// The base Init, then the candidate rewards (each names a consumable of the catalogue), the
    /// catalogue and the ledger.
    void Init(std::vector<::Tarnvale::Consumables::RewardAmountConfig> rewards,
              std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData,
              std::shared_ptr<::Tarnvale::Consumables::ConsumablesService> consumablesService,
              std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAdsService, const Core::ScriptableId& id,
              const std::string& location);

    /// The row now on show; none before the first draw or without rows.
    const std::optional<::Tarnvale::Consumables::RewardAmountConfig>& Reward() const { return _reward; }

    /// Authoring, for views made by code.
    void SetConsumableParts(Engine::Image* consumablesIcon, Engine::Text* consumablesAmountLabel) {
        _consumablesIcon = consumablesIcon;
        _consumablesAmountLabel = consumablesAmountLabel;
    }
    static const Engine::FieldList<ConsumablesRewardedAdButton>& Fields();

protected:
    void OnRun() override;
    void OnPress() override;
    void OnOwnResult(const Services::Ads::RewardedAdResult& result) override;

private:
    void DrawReward();

    Engine::Image* _consumablesIcon = nullptr;
    Engine::Text* _consumablesAmountLabel = nullptr;
    Localization::DynamicLocalizedField _getField;
    Localization::DynamicLocalizedField _watchAdField;

    std::optional<std::string> _consumablesAmountLabelFormat;
    std::vector<::Tarnvale::Consumables::RewardAmountConfig> _rewards;
    std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> _consumablesData;
    std::shared_ptr<::Tarnvale::Consumables::ConsumablesService> _consumablesService;
    std::optional<::Tarnvale::Consumables::RewardAmountConfig> _reward;
    /// The row on show when the player pressed: what that advert pays.
    std::optional<::Tarnvale::Consumables::RewardAmountConfig> _pressedReward;
};

} // namespace Tarnvale::Gameplay::Ui::Ads

#pragma once

#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/consumables/RewardAmountConfig.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablesData;
}
namespace Tarnvale::Gameplay::Ui::Ads {
class RewardedAdButton;
}

namespace Tarnvale::Gameplay::Buildings {

/// One advert row of the trade screen: the reward's icon and amount, and its advert button.
class TradeScreenGetResourcesPanel : public Engine::Component {
public:
    TradeScreenGetResourcesPanel() = default;
    TradeScreenGetResourcesPanel(const TradeScreenGetResourcesPanel& other);

    /// The icon of the reward's consumable, then its amount.
    void SetInfo(const Consumables::RewardAmountConfig& reward, const Consumables::ConsumablesData& data);
    /// The label's authored format (taken on first use) with the amount in short form as {0}.
    void SetAmount(int amount);
    /// Clears the advert button.
    void Clear();

    Gameplay::Ui::Ads::RewardedAdButton* GetResourceButton() const { return _getResourceButton; }
    Engine::Text* Label() const { return _text; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<TradeScreenGetResourcesPanel>& Fields();

private:
    Gameplay::Ui::Ads::RewardedAdButton* _getResourceButton = nullptr;
    Engine::Image* _icon = nullptr;
    Engine::Text* _text = nullptr;
    std::string _amountLabelFormat;
};

} // namespace Tarnvale::Gameplay::Buildings

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "game/consumables/RewardAmountConfig.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables

namespace Tarnvale::Gameplay::Ui {

/// A button that pays with hard currency: its price label and the currency's icon.
class HardCurrencyView : public Engine::Component {
public:
    HardCurrencyView() = default;
    HardCurrencyView(const HardCurrencyView& other) = default;

    void SetPrice(int amount);
    void SetIcon(const std::string& sprite);
    Engine::Observable<Engine::Unit> OnClickAsObservable() const;

    /// Authoring, for views made by code.
    void SetParts(Engine::Button* button, Engine::Text* priceLabel, Engine::Image* icon) {
        _button = button;
        _priceLabel = priceLabel;
        _icon = icon;
    }
    Engine::Button* Button() const { return _button; }
    Engine::Text* PriceLabel() const { return _priceLabel; }

    static const Engine::FieldList<HardCurrencyView>& Fields();

private:
    Engine::Button* _button = nullptr;
    Engine::Text* _priceLabel = nullptr;
    Engine::Image* _icon = nullptr;
};

/// Binds a hard-currency button to a price.
struct HardCurrencyComponent {
    static constexpr const char* TransactionName = "Get";
    static constexpr const char* TransactionType = "RV";

    /// Writes the price on the button. On each click: with too little of the price's consumable,
    /// calls `notEnough` (the crystal-special opener) and emits nothing; else withdraws the price
    /// under ("Get", "RV") and emits. The services outlive the subscription.
    static Engine::Observable<Engine::Unit> OnClick(HardCurrencyView& view, Tarnvale::Consumables::ConsumablesService& consumables,
                                                    const Tarnvale::Consumables::ConsumablesData* data, std::function<void()> notEnough,
                                                    const Tarnvale::Consumables::RewardAmountConfig& price);
    /// A paid option: the same, but a paid click first gives `rewards` under ("RewardedAd", "RV"),
    /// then withdraws the price.
    static Engine::Observable<Engine::Unit> OnClick(HardCurrencyView& view, Tarnvale::Consumables::ConsumablesService& consumables,
                                                    const Tarnvale::Consumables::ConsumablesData* data, std::function<void()> notEnough,
                                                    std::vector<Tarnvale::Consumables::RewardAmountConfig> rewards,
                                                    const Tarnvale::Consumables::RewardAmountConfig& price);
};

} // namespace Tarnvale::Gameplay::Ui

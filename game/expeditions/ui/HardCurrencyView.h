#pragma once

#include <functional>
#include <memory>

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

namespace Tarnvale::Gameplay::Expeditions::Ui {

/// A button that pays with hard currency: its price label and the currency's icon.
// NOTE: least form until the shop's hard-currency buttons land; only the expeditions use it yet.
class HardCurrencyView : public Engine::Component {
public:
    HardCurrencyView() = default;
    HardCurrencyView(const HardCurrencyView& other) = default;

    void SetPrice(int amount);
    void SetIcon(const std::string& sprite);
    Engine::Observable<Engine::Unit> OnClickAsObservable() const;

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
    static Engine::Observable<Engine::Unit> OnClick(HardCurrencyView& view, Consumables::ConsumablesService& consumables,
                                                    const Consumables::ConsumablesData* data, std::function<void()> notEnough,
                                                    const Consumables::RewardAmountConfig& price);
};

} // namespace Tarnvale::Gameplay::Expeditions::Ui

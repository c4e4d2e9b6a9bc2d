/*
 * Checks what a click on a price button does to the player's balance, for a price of 30 Crystals.
 * ClickWith sets the balance, subscribes to the click stream, clicks once and returns how many
 * units came through; the ledger's lines in changes show what was given or withdrawn, and
 * notEnough counts the refusals. A refused click yields no unit.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/presentation/widgets/HardCurrencyView.h"
#include "tests/game/shop/ShopFixture.h"

namespace Tarnvale::Shop::Testing {
namespace {

/// A price button of 30 Crystals over the shop fixture's ledger.
class HardCurrencyPriceButton : public ShopFixture {
protected:
    HardCurrencyPriceButton() {
        Engine::GameObject* object = _scene->CreateGameObject("Price");
        _view = object->AddComponent<Gameplay::Ui::HardCurrencyView>();
        _view->SetParts(object->AddComponent<Engine::Button>(), object->AddComponent<Engine::Text>(), nullptr);
    }
    /// Sets Crystals to `amount` and clicks once; the units the click yielded.
    int ClickWith(int amount, const std::vector<Consumables::RewardAmountConfig>& rewards) {
        // Gives the difference to the present balance, negative if need be, so the balance lands
        // exactly on amount. The changes this causes are cleared before the click.
        Give("Crystals", amount - Amount("Crystals"));
        changes.clear();
        int units = 0;
        // An empty list selects the overload without rewards, so both ways of paying share this
        // helper.
        auto clicks = rewards.empty()
                          ? Gameplay::Ui::HardCurrencyComponent::OnClick(*_view, *consumables, catalogue.get(),
                                                                         [this] { ++notEnough; }, Price())
                          : Gameplay::Ui::HardCurrencyComponent::OnClick(*_view, *consumables, catalogue.get(),
                                                                         [this] { ++notEnough; }, rewards, Price());
        auto sub = clicks.Subscribe([&units](const Engine::Unit&) { ++units; });
        _view->Button()->InvokeClick();
        // The subscription ends before the return because its callback writes to the local units.
        sub->Dispose();
        return units;
    }
    static Consumables::RewardAmountConfig Price() {
        Consumables::RewardAmountConfig price;
        price.Name = "Crystals";
        price.Amount = 30;
        return price;
    }
    int notEnough = 0;

private:
    // Must stay above _scene, whose initializer uses it.
    Engine::SceneManager _scenes;
    Engine::Scene* _scene = _scenes.CreateScene("Ui");
    Gameplay::Ui::HardCurrencyView* _view = nullptr;
};

TEST_F(HardCurrencyPriceButton, TooLittleAsksForTheCrystalSpecialAndChangesNothing) {
    // 29 is one short of the price: the callback runs, and the Wood is not given either.
    EXPECT_EQ(ClickWith(29, {{"Wood", 5}}), 0);
    EXPECT_EQ(notEnough, 1);
    EXPECT_TRUE(changes.empty());
}

TEST_F(HardCurrencyPriceButton, APaidOptionGivesItsRewardsThenWithdrawsThePrice) {
    // A balance equal to the price is enough. The reward is booked first and the withdrawal
    // second, and the list below fixes that order.
    EXPECT_EQ(ClickWith(30, {{"Wood", 5}}), 1);
    EXPECT_EQ(notEnough, 0);
    EXPECT_EQ(changes, (std::vector<std::string>{"Wood 5 RewardedAd/RV", "Crystals -30 Get/RV"}));
}

TEST_F(HardCurrencyPriceButton, APlainPaymentOnlyWithdraws) {
    EXPECT_EQ(ClickWith(30, {}), 1);
    EXPECT_EQ(changes, (std::vector<std::string>{"Crystals -30 Get/RV"}));
}

} // namespace
} // namespace Tarnvale::Shop::Testing

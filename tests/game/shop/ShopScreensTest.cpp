/*
 * Checks the scroll arithmetic of the shop screen and the behaviour of the hard-currency pack
 * panel. The panel tests build a small scene by hand, start the fixture's shop, and bind the panel
 * to it with Init. A test then calls Run, clicks through the real button components and reads the
 * pack names that reach `pressed`. Purchases are held open by the fake store until the test
 * answers them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/shop/ShopItems.h"
#include "game/shop/screens/ShopHardCurrencyPanelView.h"
#include "game/shop/screens/ShopScreen.h"
#include "tests/game/shop/ShopFixture.h"

namespace Tarnvale::Shop::Testing {
namespace {

using Screens::HardCurrencyBuyInfo;
using Screens::ShopHardCurrencyPanelItem;
using Screens::ShopHardCurrencyPanelView;
using Screens::ShopScreen;

struct ScrollCase {
    std::string name;
    float targetY;
    float expected;
};

// The expected values follow -targetY - 100, cut at the end of the content. -800 gives 800 - 100 =
// 700; -2200 gives 2100, cut to 2400 - 1000 = 1400; 100 gives -200, so there is no cut at zero.
TEST(ShopScreenScroll, ContentHeight2400InAView1000PutsTheTargetAtTheTopUpToTheEnd) {
    const std::vector<ScrollCase> cases = {
        {"target_at_minus_800", -800.0f, 700.0f},
        {"target_past_the_end", -2200.0f, 1400.0f},
        {"target_at_the_top", 100.0f, -200.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ShopScreen::ScrollOffset(0.0f, c.targetY, 200.0f, 2400.0f, 1000.0f), c.expected) << c.name;
}

/// Six authored pack views over the fixture's running shop (three packs on offer).
class ShopPackPanel : public ShopFixture {
protected:
    // The views are complete before Init sees them, and StartShop must come first because `shop`
    // is null until then. Six views are made for three packs so that some are left over to hide.
    // The crossed-out label starts as the template "was {0}", which the panel fills in.
    ShopPackPanel() {
        Engine::GameObject* root = _scene->CreateGameObject("Panel");
        _panel = root->AddComponent<ShopHardCurrencyPanelView>();
        Engine::GameObject* items = _scene->CreateGameObject("Items");
        items->GetTransform()->SetParent(root->GetTransform(), false);
        _panel->SetItemsRoot(items->GetTransform());
        for (int i = 0; i < 6; ++i) {
            Engine::GameObject* view = _scene->CreateGameObject("Pack_" + std::to_string(i));
            view->GetTransform()->SetParent(items->GetTransform(), false);
            auto* item = view->AddComponent<ShopHardCurrencyPanelItem>();
            auto* crossed = Child(view, "Crossed")->AddComponent<Engine::Text>();
            crossed->SetText("was {0}");
            Engine::GameObject* buyObject = Child(view, "Buy");
            auto* buy = buyObject->AddComponent<Gameplay::Hud::ShopButton>();
            buy->SetParts("Buy", buyObject->AddComponent<Engine::Button>());
            item->SetParts(Child(view, "Title")->AddComponent<Engine::Text>(), Child(view, "Amount")->AddComponent<Engine::Text>(),
                           crossed, Child(view, "Price")->AddComponent<Engine::Text>(), buy, Child(view, "Badge"));
        }
        StartShop();
        _panel->Init(*shop);
    }
    Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name) {
        Engine::GameObject* child = _scene->CreateGameObject(name);
        child->GetTransform()->SetParent(parent->GetTransform(), false);
        return child;
    }
    void Run() {
        _panel->Run([this](const HardCurrencyBuyInfo& info) { pressed.push_back(info.Info->Data->Name); });
    }
    ShopHardCurrencyPanelItem* Item(int i) const { return _panel->Items()[i]; }
    void Press(int i) const { Item(i)->BuyButton()->GetButton()->InvokeClick(); }
    int Shown() const {
        int shown = 0;
        for (auto* item : _panel->Items())
            shown += item->GetGameObject()->ActiveSelf() ? 1 : 0;
        return shown;
    }
    std::vector<std::string> pressed;

private:
    // Declared before `_scene`, whose initializer uses it. Both go before the base class closes
    // the shop, so the panel never outlives its service.
    Engine::SceneManager _scenes;
    Engine::Scene* _scene = _scenes.CreateScene("Ui");
    ShopHardCurrencyPanelView* _panel = nullptr;
};

TEST_F(ShopPackPanel, ShowsAViewPerPackAndHidesTheRest) {
    ASSERT_EQ(shop->GetHardCurrencyItems()->size(), 3u);
    Run();
    EXPECT_EQ(Shown(), 3);
    EXPECT_FALSE(Item(3)->GetGameObject()->ActiveSelf());
}

// The label must keep the authored template around the value: a CrossedOutPrice of "1000" has to
// read "was 1000".
TEST_F(ShopPackPanel, ACrossedAmountShowsItsLabelAndBadgeAndNoneShowsNeither) {
    Run();
    const auto& packs = *shop->GetHardCurrencyItems();
    for (int i = 0; i < 3; ++i) {
        const bool crossed = packs[i].Data->CrossedAmount > 0;
        EXPECT_EQ(Item(i)->CrossedOutAmountText()->GetGameObject()->ActiveSelf(), crossed) << packs[i].Data->Name;
        EXPECT_EQ(Item(i)->Badge()->ActiveSelf(), crossed) << packs[i].Data->Name;
        if (crossed) {
            EXPECT_EQ(Item(i)->CrossedOutAmountText()->GetText(), "was " + packs[i].CrossedOutPrice);
        }
    }
}

// The second Run has to replace the first click handler; if both stayed, one click would put the
// name in `pressed` twice.
TEST_F(ShopPackPanel, RunningTwiceLeavesOnePressPerClick) {
    Run();
    Run();
    Press(0);
    EXPECT_EQ(pressed, std::vector<std::string>{(*shop->GetHardCurrencyItems())[0].Data->Name});
}

// The store leaves the obtain open, so the shop is still busy at the first press. After the
// answer, one frame lets the purchase finish, and the same button works again, which shows that
// the press was dropped and not queued.
TEST_F(ShopPackPanel, APressWhileAnObtainRunsIsIgnored) {
    Run();
    auto purchase = shop->PurchaseHardCurrencyItemAsync((*shop->GetHardCurrencyItems())[0].Data->Name, 80, "Buy");
    Press(1);
    EXPECT_TRUE(pressed.empty());
    store->Answer(true);
    loop.Step(1);
    Press(1);
    EXPECT_EQ(pressed.size(), 1u);
}

} // namespace
} // namespace Tarnvale::Shop::Testing

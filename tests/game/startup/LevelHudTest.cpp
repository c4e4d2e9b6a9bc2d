#include <string>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionType.h"
#include "game/presentation/hud/ConsumableCounterHardView.h"
#include "game/presentation/hud/ConsumableCounterView.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/hud/IHudConsumables.h"
#include "game/presentation/hud/IInterstitialScreenReference.h"
#include "game/presentation/toasts/ToastsService.h"
#include "tests/game/startup/StartupHarness.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Hud::ConsumableCounterView;
using Gameplay::Hud::GameplayScreen;
using Gameplay::Hud::HudConsumableInfo;
using Gameplay::Hud::HudConsumableType;
using Gameplay::Hud::IHudConsumables;

/// The shipped game booted headless to its first level, with the HUD of that level at hand.
class LevelHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        _run.Start();
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        _level = _run.LevelContainer();
        ASSERT_NE(_level, nullptr);
        _screen = _level->Resolve<GameplayScreen>().get();
        _consumables = _level->Resolve<IHudConsumables>().get();
        _ledger = _level->Resolve<Consumables::ConsumablesService>().get();
    }

    const HudConsumableInfo& Row(const std::string& name) const {
        for (const HudConsumableInfo& row : _consumables->Consumables())
            if (row.Name == name)
                return row;
        throw std::runtime_error("no consumable " + name);
    }
    ConsumableCounterView* Counter(const std::string& name) const { return _screen->GetConsumableCounter(Row(name).Id); }
    /// What the counter of `name` shows as its amount.
    std::string Shown(const std::string& name) const {
        ConsumableCounterView* view = Counter(name);
        if (!view)
            return "<no counter>";
        Engine::Transform* amount = view->GetTransform()->Find("Amount");
        auto* text = amount ? amount->GetGameObject()->GetComponent<Engine::Text>() : nullptr;
        return text ? text->GetText() : "<no amount label>";
    }
    int Amount(const std::string& name) const {
        int amount = -1;
        _ledger->TryGetAmount(*_ledger->Data().GetData(name)->Id(), amount);
        return amount;
    }

    TempDir _data;
    StartupHarness _run{_data.Path()};
    Engine::DiContainer* _level = nullptr;
    GameplayScreen* _screen = nullptr;
    IHudConsumables* _consumables = nullptr;
    Consumables::ConsumablesService* _ledger = nullptr;
};

TEST_F(LevelHudTest, TheLevelShowsItsHudUnderTheSceneCanvasWithACounterPerShownConsumableAtTheLedgerAmount) {
    ASSERT_NE(_screen, nullptr);
    EXPECT_TRUE(_screen->GetGameObject()->ActiveInHierarchy());
    ASSERT_NE(_screen->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(_screen->GetTransform()->Parent()->GetGameObject()->Name(), "HudCanvas");
    EXPECT_EQ(_screen->GetTransform()->SiblingIndex(), 0) << "screens and popups draw over the HUD";
    EXPECT_NE(_screen->GetPauseButton(), nullptr);
    EXPECT_NE(_screen->GetTransform()->Find("JoystickArea"), nullptr);

    int shown = 0;
    for (const HudConsumableInfo& row : _consumables->Consumables()) {
        SCOPED_TRACE(row.Name);
        const bool counted = row.Type == HudConsumableType::Regular || row.Type == HudConsumableType::Soft ||
                             row.Type == HudConsumableType::Hard;
        ConsumableCounterView* view = _screen->GetConsumableCounter(row.Id);
        EXPECT_EQ(view != nullptr, counted);
        if (!view)
            continue;
        ++shown;
        EXPECT_EQ(Shown(row.Name), std::to_string(Amount(row.Name)));
        EXPECT_EQ(view->GetAmount(), Amount(row.Name));
    }
    EXPECT_GT(shown, 3);
    // The catalogue's starting amounts reach the HUD: soft and hard currency start above 0.
    EXPECT_EQ(Shown("Coins"), "20");
    EXPECT_EQ(Shown("Crystals"), "5");
    // The hard row is laid out: crystals, then coins beside them, not on top of each other.
    const auto crystals = Counter("Crystals")->GetRectTransform()->GetWorldCorners();
    const auto coins = Counter("Coins")->GetRectTransform()->GetWorldCorners();
    EXPECT_LE(crystals[2].x, coins[0].x);
    EXPECT_FLOAT_EQ(crystals[1].y, coins[1].y);
}

TEST_F(LevelHudTest, AGiveOfTwelveWoodCountsTheWoodCounterUpToTwelve) {
    const int before = Amount("Wood");
    ASSERT_EQ(Shown("Wood"), std::to_string(before));
    ASSERT_TRUE(_ledger->TryGiveAmount("Wood", 12, {"Test", Consumables::TransactionType::Get}, 1.0f));
    // The counter counts up over its change time (a second), then shows the new amount.
    _run.Step(90);
    EXPECT_EQ(Shown("Wood"), std::to_string(before + 12));
    EXPECT_EQ(Counter("Wood")->GetAmount(), before + 12);
    EXPECT_TRUE(Counter("Wood")->IsVisible()) << "a regular counter that rose moves into the short list";
}

TEST_F(LevelHudTest, HardCurrencyCountersFollowTheEncipheredSavedValue) {
    ASSERT_TRUE(_ledger->TryGiveAmount("Crystals", 7, {"Test", Consumables::TransactionType::Get}, 1.0f));
    _run.Step(90);
    EXPECT_EQ(Shown("Crystals"), "12");
}

TEST_F(LevelHudTest, TheLevelStartupRunsTheRealPresenterWhichTheInterstitialsSeeAsTheirScreenReference) {
    auto presenter = _level->Resolve<Gameplay::Hud::GameplayScreenPresenter>();
    auto reference = _level->Resolve<Gameplay::Hud::IInterstitialScreenReference>();
    EXPECT_EQ(static_cast<Gameplay::Hud::IInterstitialScreenReference*>(presenter.get()), reference.get());
    EXPECT_FALSE(reference->ShopScreenActive());
    EXPECT_NE(_level->Resolve<Gameplay::Toasts::ToastsService>(), nullptr);
}

TEST_F(LevelHudTest, TheNextLevelBuildsItsOwnHudAndTheOldOneGoesWithItsScene) {
    auto load = _run.Levels().LoadLevelInOrderAsync(1);
    ASSERT_TRUE(_run.Complete(load));
    ASSERT_EQ(_run.SceneName(), "Level_2");
    Engine::DiContainer* level = _run.LevelContainer();
    ASSERT_NE(level, nullptr);
    GameplayScreen* screen = level->Resolve<GameplayScreen>().get();
    ASSERT_NE(screen, nullptr);
    auto consumables = level->Resolve<IHudConsumables>();
    for (const HudConsumableInfo& row : consumables->Consumables()) {
        if (row.Type == HudConsumableType::Soft) {
            EXPECT_NE(screen->GetConsumableCounter(row.Id), nullptr) << row.Name;
        }
    }
}

TEST_F(LevelHudTest, AnExpeditionShowsNoCountersAndHidesTheBaseButtons) {
    auto load = _run.Levels().LoadLevelAllAsync("Mines");
    ASSERT_TRUE(_run.Complete(load));
    ASSERT_EQ(_run.SceneName(), "Mines");
    Engine::DiContainer* level = _run.LevelContainer();
    ASSERT_NE(level, nullptr);
    GameplayScreen* screen = level->Resolve<GameplayScreen>().get();
    auto consumables = level->Resolve<IHudConsumables>();
    for (const HudConsumableInfo& row : consumables->Consumables()) {
        EXPECT_EQ(screen->GetConsumableCounter(row.Id), nullptr) << row.Name;
        EXPECT_EQ(screen->GetConsumableHardCounter(row.Id), nullptr) << row.Name;
    }
    EXPECT_FALSE(screen->GetMinimapButton()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(screen->GetCraftStatusButton()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(screen->AdOfferButton()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(screen->GetPauseButton()->GetGameObject()->ActiveSelf());
}

} // namespace
} // namespace Tarnvale::Testing

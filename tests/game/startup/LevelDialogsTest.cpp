/*
 * Boots shipped levels headless and plays two in-world dialogs by clicking the skip area of the
 * HUD's dialog screen. One fixture swaps the started level for Level_2 and checks that tapping
 * through the skipper's dialog adds 20 coins. The other works in Level_1 and checks that the
 * quarry gate's popup holds back its price rows until the dialog is done, and shows them at once
 * on a later visit. Both find their objects by scene path, advance frames through the harness and
 * poll the HUD presenter until the dialog screen exists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/buildings/ui/UnlockBuildingScreen.h"
#include "game/buildings/ui/UnlockConsumablesPopupPanel.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/progression/dialogs/DialogFlow.h"
#include "game/progression/dialogs/DialogScreen.h"
#include "game/progression/dialogs/DialogueRewardView.h"
#include "game/progression/dialogs/UnlockDialogView.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"

namespace Tarnvale::Testing {
namespace {

/// The shipped Level_2 booted headless: the skipper, authored off until the ship scene brings
/// him, is added and run by hand and plays his reward dialog through the HUD.
class LevelDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _run.Start();
        ASSERT_TRUE(_run.RunUntilStarted());
        auto leave = _run.Levels().LeaveLevelAsync();
        ASSERT_TRUE(_run.Complete(leave));
        auto enter = _run.Levels().LoadLevelAllAsync("Level_2");
        ASSERT_TRUE(_run.Complete(enter));
        enter.GetResult();
        ASSERT_EQ(_run.SceneName(), "Level_2");
    }

    // Takes the first match among the loaded scenes, so a caller need not know which scene holds
    // the object. It is null when no loaded scene has the path.
    Engine::GameObject* Find(const std::string& path) {
        for (Engine::Scene* scene : _run.Scenes().LoadedScenes())
            if (auto* found = scene->Find(path))
                return found;
        return nullptr;
    }

    // Declared before the harness, which takes its path: members are built in this order and
    // destroyed in reverse, so the directory outlives the harness.
    TempDir _data;
    StartupHarness _run{_data.Path()};
};

TEST_F(LevelDialogsTest, TheSkippersRewardDialogGrantsItsCoinsWhenTappedThrough) {
    Engine::GameObject* skipper = Find("Level_2/World/Skipper");
    ASSERT_NE(skipper, nullptr);
    EXPECT_FALSE(skipper->ActiveSelf()) << "authored off";
    auto* ledger = _run.LevelContainer()->Resolve<Consumables::ConsumablesService>().get();
    const auto& coinsId = *ledger->Data().GetData("Coins")->Id();
    // The balance is noted first because the check is on the difference: a start of 0 must end at
    // 20, a start of 50 at 70.
    int coins = 0;
    ledger->TryGetAmount(coinsId, coins);

    skipper->SetActive(true);
    auto* flow = skipper->GetComponent<DialogRequests::DialogFlow>();
    auto world = _run.LevelContainer()->Resolve<World::WorldObjectsService>();
    world->AddObject(*flow);
    world->RunObject(*flow);
    _run.Step(2);
    auto* reward = skipper->GetComponent<DialogRequests::DialogueRewardView>();
    ASSERT_NE(reward, nullptr);
    reward->ShowDialogue();
    auto hud = _run.LevelContainer()->Resolve<Gameplay::Hud::GameplayScreenPresenter>();
    DialogRequests::DialogScreen* screen = nullptr;
    // The dialog screen may take some frames to appear. Until then the presenter or its screen can
    // be null, which leaves the pointer null and the wait going; the last poll leaves the screen
    // in place for the taps.
    ASSERT_TRUE(_run.RunUntil(
        [&] {
            const auto& presenter = hud->Presenter(Gameplay::Hud::HudScreenKind::Dialog);
            screen = presenter ? dynamic_cast<DialogRequests::DialogScreen*>(presenter->Screen()) : nullptr;
            return screen != nullptr;
        },
        60));
    // Three taps finish this dialog, with a frame after each so that one click is handled before
    // the next.
    for (int tap = 0; tap < 3; ++tap) {
        screen->SkipAreaButton()->InvokeClick();
        _run.Step(1);
    }
    EXPECT_TRUE(reward->IsCompleted());
    int after = 0;
    ledger->TryGetAmount(coinsId, after);
    EXPECT_EQ(after, coins + 20);
}

/// The shipped Level_1 booted headless with its chain stopped: the quarry gate's popup plays the
/// gate's dialog before its price row, once.
class LevelGateDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        _run.Start();
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.StopGuidance());
        for (Engine::Scene* scene : _run.Scenes().LoadedScenes())
            if (auto* found = scene->Find("Level_1/World/QuarryGate"))
                _gate = found->GetComponent<DialogRequests::UnlockDialogView>();
        ASSERT_NE(_gate, nullptr);
        _hud = _run.LevelContainer()->Resolve<Gameplay::Hud::GameplayScreenPresenter>();
    }

    // Null while no dialog screen is up, so the same helper serves to wait for the dialog and to
    // prove that it is gone.
    DialogRequests::DialogScreen* OpenDialog() const {
        const auto& presenter = _hud->Presenter(Gameplay::Hud::HudScreenKind::Dialog);
        return presenter ? dynamic_cast<DialogRequests::DialogScreen*>(presenter->Screen()) : nullptr;
    }
    // A hidden popup, a missing screen and a missing panel all read as false. The hierarchy check
    // also counts a panel as hidden when a parent is switched off.
    bool RowsShown() const {
        auto* screen = _gate->IsPopupShown() ? _gate->Screen() : nullptr;
        auto* rows = screen ? screen->ConsumablesPanel() : nullptr;
        return rows && rows->GetGameObject()->ActiveInHierarchy();
    }

    TempDir _data;
    StartupHarness _run{_data.Path()};
    DialogRequests::UnlockDialogView* _gate = nullptr;
    std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> _hud;
};

TEST_F(LevelGateDialogTest, TheFirstVisitTalksBeforeThePriceAndALaterVisitShowsThePriceAtOnce) {
    // The flag is false before the visit and true once the popup has started the dialog, so it
    // tells that the first talk has begun, not that one is still to come.
    EXPECT_FALSE(_gate->IsFirstInteraction());
    _gate->ShowPopup();
    DialogRequests::DialogScreen* screen = nullptr;
    ASSERT_TRUE(_run.RunUntil([&] { return (screen = OpenDialog()) != nullptr; }, 60));
    EXPECT_TRUE(_gate->IsFirstInteraction()) << "the popup started the dialog";
    EXPECT_FALSE(RowsShown()) << "the price waits for the dialog";
    for (int tap = 0; tap < 2; ++tap) {
        screen->SkipAreaButton()->InvokeClick();
        _run.Step(1);
    }
    ASSERT_TRUE(_run.RunUntil([&] { return RowsShown(); }, 60));
    EXPECT_TRUE(_gate->IsCompleted());
    EXPECT_EQ(OpenDialog(), nullptr);

    _gate->HidePopup();
    _run.Step(2);
    _gate->ShowPopup();
    ASSERT_TRUE(_run.RunUntil([&] { return RowsShown(); }, 60));
    EXPECT_EQ(OpenDialog(), nullptr) << "a completed dialog does not play again";
    // Both visits showed the price and paid nothing, so the gate's own flow has not left Idle.
    EXPECT_EQ(_gate->Flow()->GetState(), Gameplay::Buildings::UnlockBuildingStates::Idle);
}

} // namespace
} // namespace Tarnvale::Testing

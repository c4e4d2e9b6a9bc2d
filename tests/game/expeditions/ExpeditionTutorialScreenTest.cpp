/*
 * Checks how the presenter drives the overlay's leave button: hidden at first, then shown but
 * without effect, then armed so that one click leaves. The fixture puts the service on expedition
 * 0 of Mines, and the result is read from the calls the fake loader records, after stepping the
 * loop.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/expeditions/ui/ExpeditionTutorialScreen.h"
#include "tests/game/expeditions/ExpeditionsFixture.h"

namespace Tarnvale::Gameplay::Expeditions::Testing {
namespace {

using Ui::ExpeditionTutorialScreen;
using Ui::ExpeditionTutorialScreenPresenter;

/// The overlay made by code over the Mines being played: a panels root and a leave button.
class ExpeditionTutorialScreenTest : public ExpeditionsFixture {
protected:
    ExpeditionTutorialScreenTest() {
        // Config, running scene and saved index must be in place before Start, because Start runs
        // Init and Init reads them.
        configs->records["Mines"] = Config(1);
        levels->running = "Mines";
        SaveIndex(kMines, 0);
        Start({{"Mines", "Mines", kMines}});
        Engine::GameObject* object = scene->CreateGameObject("Overlay");
        panels = scene->CreateGameObject("Panels");
        panels->GetTransform()->SetParent(object->GetTransform(), false);
        Engine::GameObject* leaveObject = scene->CreateGameObject("Leave");
        leaveObject->GetTransform()->SetParent(object->GetTransform(), false);
        leave = leaveObject->AddComponent<Engine::Button>();
        // Inactive while the component is added and given its parts, so the activation below finds
        // panels and leave already set.
        object->SetActive(false);
        overlay = object->AddComponent<ExpeditionTutorialScreen>();
        overlay->SetParts(panels, leave);
        object->SetActive(true);
        levels->calls.clear();
    }
    int Leaves() const { return static_cast<int>(std::count(levels->calls.begin(), levels->calls.end(), "leave")); }

    Engine::GameObject* panels = nullptr;
    Engine::Button* leave = nullptr;
    ExpeditionTutorialScreen* overlay = nullptr;
};

TEST_F(ExpeditionTutorialScreenTest, TheLeaveButtonIsHiddenUntilShownAndItsFirstClickAfterArmingLeavesOnce) {
    EXPECT_FALSE(overlay->LeaveButtonShown());
    ExpeditionTutorialScreenPresenter presenter(*overlay, service);
    presenter.Run();
    EXPECT_TRUE(overlay->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(panels->ActiveSelf());
    EXPECT_FALSE(overlay->LeaveButtonShown());

    // Before arming, a click (the button shown by a step) leaves nothing.
    overlay->ShowLeaveButton(true);
    leave->InvokeClick();
    // Stepping lets work started by the click run before the count is read; without it a count of
    // 0 would prove little.
    loop.Step(2);
    EXPECT_EQ(Leaves(), 0);

    // This arms the button: the same click that gave 0 leaves above now gives 1 and hides the
    // overlay.
    presenter.RunLeaveButton();
    leave->InvokeClick();
    loop.Step(2);
    EXPECT_EQ(Leaves(), 1);
    EXPECT_FALSE(overlay->GetGameObject()->ActiveSelf());
    // The count must stay 1, so the armed click works once only.
    leave->InvokeClick();
    loop.Step(2);
    EXPECT_EQ(Leaves(), 1);
}

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions::Testing

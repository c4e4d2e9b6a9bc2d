/*
 * Feeds the popup three seconds of countdown frame by frame and counts how often the shown seconds
 * change, then switches it to the done look and back.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/buildings/ui/TraderPopupScreen.h"

namespace Tarnvale::Gameplay::Buildings::Testing {
namespace {

TEST(TraderPopupScreen, AFramesCallRewritesTheTimeOnlyWhenTheWholeSecondsChange) {
    Engine::SceneManager manager;
    auto* popup = manager.CreateScene("Level")->CreateGameObject("Popup")->AddComponent<TraderPopupScreen>();
    popup->Init();
    int writes = 0;
    long long shown = -1;
    for (int frame = 0; frame < 180; ++frame) { // three seconds at 60 frames a second
        popup->SetInProgress(60.0f - static_cast<float>(frame) / 60.0f, 60.0f);
        if (popup->ShownSeconds() != shown) {
            shown = popup->ShownSeconds();
            ++writes;
        }
    }
    // The count holds only if part seconds round up: the last frame, 179, passes about 57.02 and
    // must still read 58, while rounding down would add a fourth value, 57.
    EXPECT_EQ(writes, 3) << "60, 59 and 58";
    EXPECT_FALSE(popup->IsDoneShown());
    popup->SetDone();
    EXPECT_TRUE(popup->IsDoneShown());
    popup->SetInProgress(10.0f, 60.0f);
    EXPECT_EQ(popup->ShownSeconds(), 10) << "back from the done look, the time is written again";
}

} // namespace
} // namespace Tarnvale::Gameplay::Buildings::Testing

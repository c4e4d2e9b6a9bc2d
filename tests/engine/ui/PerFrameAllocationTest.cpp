/*
 * Measures heap allocations over a hover, a click, a drag, a draw walk and a canvas refresh, and
 * expects none after one identical warm-up pass.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/CountingNew.h"

namespace Engine::UiTest {
namespace {

using Tarnvale::Testing::AllocationCounter;

TEST_F(UiFixture, PointerFramesAndTheDrawWalkAllocateNothingOnceWarm) {
    // Without a working counter the zero below would prove nothing, so the test stops here.
    ASSERT_TRUE(AllocationCounter::IsCounting());
    Canvas* canvas = MakeCanvas("Root");
    Image* view = MakeImage(canvas, "List", {0, 0}, {300, 300});
    auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    RectTransform* content = MakeRect(view, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000}});
    scroll->SetContent(content);
    Image* image = MakeImage(content, "Buy", {0, -150}, {200, 100});
    auto* button = image->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    button->OnClickAsObservable().Subscribe([&](const Unit&) { ++clicks; });
    // Captured by reference in the lambda, so the counted pass can reuse the capacity gained while
    // warming up.
    std::vector<UiDrawItem> items;
    auto frames = [&] {
        const glm::vec2 at = _driver.ScreenPoint("Buy");
        _events.Process(at, false);
        _events.Process(at, true);
        _events.Process(at, false);
        for (int i = 0; i <= 5; ++i)
            _events.Process(at + glm::vec2(0, 20.0f * static_cast<float>(i)), true);
        _events.Process(at, false);
        CanvasWalk::Collect(items);
        Canvas::RefreshAll();
    };
    frames();  // warm: handles and reusable buffers are made here
    // Looked up again because the drag may have scrolled the button, and before the counter exists
    // so that the path lookup is not counted. That is also why the sequence is written out here
    // instead of calling frames again.
    const glm::vec2 at = _driver.ScreenPoint("Buy");
    AllocationCounter counter;
    _events.Process(at, false);
    _events.Process(at, true);
    _events.Process(at, false);
    for (int i = 0; i <= 5; ++i)
        _events.Process(at + glm::vec2(0, 20.0f * static_cast<float>(i)), true);
    _events.Process(at, false);
    CanvasWalk::Collect(items);
    Canvas::RefreshAll();
    EXPECT_EQ(counter.Count(), 0u);
    // Shows that the pointer really reached the button in these passes.
    EXPECT_GE(clicks, 2);
}

} // namespace
} // namespace Engine::UiTest

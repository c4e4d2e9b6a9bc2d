/*
 * Feeds pointer positions and button states into the event system and checks which objects receive
 * which events, and in what order. Recorders on a panel and on an item inside it write to one
 * shared log, so a single comparison covers both the receivers and the sequence. Each Process call
 * is one pointer sample, and presses, drags and clicks arise from the change between samples. A
 * second fixture puts a button inside a scroll list, where a tap and a drag compete for the same
 * press.
 */
#include "UiFixture.h"

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/ScrollRect.h"

namespace Engine::UiTest {
namespace {

/// Writes every event it receives into a shared log as "Name:event".
class EventRecorder : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    // The log is borrowed, not owned. One vector shared by several recorders is what keeps the
    // order across objects.
    explicit EventRecorder(std::vector<std::string>* log) : _log(log) {}
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("end"); }

private:
    void Add(const char* event) { _log->push_back(GetGameObject()->Name() + ":" + event); }
    std::vector<std::string>* _log;
};

class EventSystemTest : public UiFixture {
protected:
    // Panel and item are both centred, and the item is the panel's child. On a 1000 x 2000 screen
    // the panel covers x from 300 to 700 and the item x from 450 to 550, which is what the three
    // points below are chosen for.
    EventSystemTest() {
        _canvas = MakeCanvas("Root");
        _panel = MakeImage(_canvas, "Panel", {0, 0}, {400, 400});
        _panel->GetGameObject()->AddComponent<EventRecorder>(&_log);
        _item = MakeImage(_panel, "Item", {0, 0}, {100, 100});
        _item->GetGameObject()->AddComponent<EventRecorder>(&_log);
    }
    static constexpr glm::vec2 Centre{500, 1000};
    // x = 650 is within the panel but 100 px past the item's right edge.
    static constexpr glm::vec2 OnPanelOnly{500 + 150, 1000};
    static constexpr glm::vec2 Outside{10, 10};

    Canvas* _canvas;
    Image* _panel;
    Image* _item;
    std::vector<std::string> _log;
};

TEST_F(EventSystemTest, PressAndReleaseOnTheSameObjectClicks) {
    _events.Process(Centre, true);
    _events.Process(Centre, false);
    // Enter goes to the item and then to its parent. Down, up and click stop at the item, the
    // nearest handler, so the panel logs none of them.
    EXPECT_EQ(_log, (std::vector<std::string>{"Item:enter", "Panel:enter", "Item:down", "Item:up", "Item:click"}));
}

TEST_F(EventSystemTest, ReleasingElsewhereSendsUpWithoutClick) {
    _events.Process(Centre, true);
    // Drop the enter and down entries, so the comparison starts at the move.
    _log.clear();
    _events.Process(OnPanelOnly, true);
    _events.Process(OnPanelOnly, false);
    // Moving 150 px starts a drag on the item; leaving it only exits the item, not the panel.
    EXPECT_EQ(_log, (std::vector<std::string>{"Item:exit", "Item:begin", "Item:drag", "Item:up", "Item:end"}));
}

TEST_F(EventSystemTest, SmallMovesStayUnderTheDragThreshold) {
    _events.Process(Centre, true);
    // About 7 px diagonally, which has to stay short of a drag for the click to survive.
    _events.Process(Centre + glm::vec2(5, 5), true);
    _events.Process(Centre + glm::vec2(5, 5), false);
    EXPECT_EQ(_log.back(), "Item:click");
    EXPECT_EQ(std::count(_log.begin(), _log.end(), "Item:begin"), 0);
}

TEST_F(EventSystemTest, HoverMovesSendEnterAndExitBelowTheCommonParent) {
    _events.Process(OnPanelOnly, false);
    _events.Process(Centre, false);
    _events.Process(Outside, false);
    // Going from panel to item enters just the item, as the panel is still hovered through its
    // child. Leaving both at once exits the child before the parent.
    EXPECT_EQ(_log, (std::vector<std::string>{"Panel:enter", "Item:enter", "Item:exit", "Panel:exit"}));
    EXPECT_FALSE(_events.IsPointerOverGameObject());
    _events.Process(Centre, false);
    EXPECT_TRUE(_events.IsPointerOverGameObject());
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandler) {
    // The label lies in the middle of the item and has an Image but no recorder, so a press that
    // hits it has to climb to the item to be logged.
    RectTransform* label = MakeRect(_item, "Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20}});
    label->GetGameObject()->AddComponent<Image>();
    _events.Process(Centre, true);
    _events.Process(Centre, false);
    EXPECT_NE(std::find(_log.begin(), _log.end(), "Item:click"), _log.end());
}

TEST_F(EventSystemTest, DestroyingThePressedObjectDuringThePressIsSafe) {
    auto* trigger = _item->GetGameObject()->AddComponent<PointerEventTrigger>();
    // The handler destroys the object while its own down event is being delivered.
    trigger->OnPointerDownAsObservable().Subscribe(
        [this](const PointerEventData&) { GameObject::Destroy(_item->GetGameObject()); });
    _events.Process(Centre, true);
    // Lets the destruction take effect between press and release, so the following samples meet an
    // item that is gone.
    _scenes.TickEndOfFrame();
    _events.Process(Centre + glm::vec2(50, 0), true);
    _events.Process(Centre, false);
    EXPECT_EQ(std::count(_log.begin(), _log.end(), "Item:up"), 0);
    EXPECT_EQ(std::count(_log.begin(), _log.end(), "Item:click"), 0);
    // The release lands on the panel now that the item has gone, but the press did not begin
    // there, so the panel gets no click either.
    EXPECT_EQ(std::count(_log.begin(), _log.end(), "Panel:click"), 0);
}

TEST_F(EventSystemTest, OtherPointersAreIgnoredUnlessMultiTouchIsOn) {
    // Pointer 1 is an additional pointer. With multi-touch off it leaves no trace at all, not even
    // an enter.
    _events.ProcessPointer(1, Centre, true);
    _events.ProcessPointer(1, Centre, false);
    EXPECT_TRUE(_log.empty());
    _events.SetMultiTouchEnabled(true);
    _events.ProcessPointer(1, Centre, true);
    _events.ProcessPointer(1, Centre, false);
    EXPECT_EQ(_log.back(), "Item:click");
}

TEST_F(EventSystemTest, TriggerStreamsDownUpAndDisable) {
    auto* trigger = _item->GetGameObject()->AddComponent<PointerEventTrigger>();
    std::vector<std::string> seen;
    trigger->OnPointerDownAsObservable().Subscribe([&](const PointerEventData& d) {
        seen.push_back("down@" + std::to_string(static_cast<int>(d.position.x)));
    });
    trigger->OnPointerUpAsObservable().Subscribe([&](const PointerEventData&) { seen.push_back("up"); });
    trigger->OnDisableAsObservable().Subscribe([&](const Unit&) { seen.push_back("disable"); });
    // The driver presses the item's centre, x = 500, and the cast to int makes the text exact.
    _driver.Click("Item");
    _item->GetGameObject()->SetActive(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"down@500", "up", "disable"}));
}

// A button inside a scrolling list: a tap clicks it, a drag scrolls the list instead.
class ButtonInScroll : public UiFixture {
protected:
    ButtonInScroll() {
        Canvas* canvas = MakeCanvas("Root");
        Image* view = MakeImage(canvas, "List", {0, 0}, {300, 300});
        _scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        // Stretched across the top of the list and 1000 high in a 300 high view, which leaves 700
        // units to scroll.
        _content = MakeRect(view, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000}});
        _scroll->SetContent(_content);
        _scroll->SetHorizontal(false);
        Image* buttonImage = MakeImage(_content, "Buy", {0, -150}, {200, 100});
        auto* button = buttonImage->GetGameObject()->AddComponent<Button>();
        button->OnClickAsObservable().Subscribe([this](const Unit&) { ++_clicks; });
    }
    ScrollRect* _scroll;
    RectTransform* _content;
    int _clicks = 0;
};

TEST_F(ButtonInScroll, TapClicksTheButton) {
    _driver.Click("Root/List/Content/Buy");
    EXPECT_EQ(_clicks, 1);
}

TEST_F(ButtonInScroll, DragScrollsAndCancelsTheClick) {
    // The points are shares of the button's own rectangle. From 0.5 to 2.0 of its height of 100 is
    // 150 px upwards, and the content follows by the same amount, well within its scroll range.
    // The press started on the button, yet the drag must keep it from clicking.
    _driver.Drag("Buy", {0.5f, 0.5f}, {0.5f, 2.0f});
    EXPECT_EQ(_clicks, 0);
    EXPECT_NEAR(_content->AnchoredPosition().y, 150, 1e-3);
}

} // namespace
} // namespace Engine::UiTest

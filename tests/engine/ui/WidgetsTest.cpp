/*
 * Exercises toggles, sliders, scroll views, dropdowns and rich text on small UI trees in a live
 * scene. Input comes from the pointer driver, which finds targets by object name or path, or
 * straight from the widget's setters. Most tests subscribe to the widget's change stream, collect
 * its items in a vector and compare the whole list, so a missing, extra or repeated notification
 * fails them just as a wrong value does. The toggle, slider and scroll fixtures share one layout
 * per widget, and the dropdown and text tests build their own trees on the plain fixture.
 */
#include "UiFixture.h"

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Engine::UiTest {
namespace {

class ToggleTest : public UiFixture {
protected:
    Toggle* MakeToggle(Canvas* canvas, const std::string& name, glm::vec2 centre, ToggleGroup* group = nullptr) {
        Image* box = MakeImage(canvas, name, centre, {80, 80});
        Image* mark = MakeImage(box, "Mark", {0, 0}, {40, 40});
        // The mark covers the middle of the box, where the driver clicks, so it is taken out of
        // raycasts to leave the box as the graphic that is hit.
        mark->SetRaycastTarget(false);
        auto* toggle = box->GetGameObject()->AddComponent<Toggle>();
        toggle->SetTargetGraphic(box);
        toggle->SetGraphic(mark);
        // The toggle is switched off silently before it joins the group, so no toggle enters a
        // group already on.
        toggle->SetIsOnWithoutNotify(false);
        toggle->SetGroup(group);
        return toggle;
    }
};

TEST_F(ToggleTest, ClickFlipsTheValueAndStreamsEachChange) {
    Canvas* canvas = MakeCanvas("Settings");
    Toggle* music = MakeToggle(canvas, "Music", {0, 0});
    std::vector<bool> values;
    music->OnValueChangedAsObservable().Subscribe([&](const bool& v) { values.push_back(v); });
    _driver.Click("Settings/Music");
    _driver.Click("Settings/Music");
    music->SetIsOn(false);  // no change, no item
    // The silent setter still changes the value and the mark's alpha, but adds no item, so the
    // list ends with the second click's false.
    music->SetIsOnWithoutNotify(true);
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
    EXPECT_TRUE(music->IsOn());
    EXPECT_FLOAT_EQ(music->GetGraphic()->RendererAlpha(), 1.0f);
    music->SetIsOnWithoutNotify(false);
    EXPECT_FLOAT_EQ(music->GetGraphic()->RendererAlpha(), 0.0f);
}

TEST_F(ToggleTest, GroupKeepsOneOnAndRefusesSwitchOffUnlessAllowed) {
    Canvas* canvas = MakeCanvas("Tabs");
    auto* group = canvas->GetGameObject()->AddComponent<ToggleGroup>();
    Toggle* daily = MakeToggle(canvas, "Daily", {-100, 0}, group);
    Toggle* weekly = MakeToggle(canvas, "Weekly", {100, 0}, group);
    std::vector<bool> dailyValues;
    daily->OnValueChangedAsObservable().Subscribe([&](const bool& v) { dailyValues.push_back(v); });

    _driver.Click("Daily");
    // Turning Weekly on makes the group turn Daily off, and Daily streams that as its second item,
    // false.
    _driver.Click("Weekly");
    EXPECT_FALSE(daily->IsOn());
    EXPECT_TRUE(weekly->IsOn());
    // Weekly is now the only toggle on, so the group refuses this click and it stays on.
    _driver.Click("Weekly");
    EXPECT_TRUE(weekly->IsOn());
    EXPECT_EQ(dailyValues, (std::vector<bool>{true, false}));

    group->SetAllowSwitchOff(true);
    _driver.Click("Weekly");
    EXPECT_FALSE(weekly->IsOn());
}

// A slider 400 units wide whose fill area stretches over all of it, so the fill's width is 400
// times the normalised value. Every notified change from construction on lands in `_values`.
class SliderTest : public UiFixture {
protected:
    SliderTest() {
        Canvas* canvas = MakeCanvas("Hud");
        Image* back = MakeImage(canvas, "Volume", {0, 0}, {400, 40});
        _slider = back->GetGameObject()->AddComponent<Slider>();
        RectTransform* area = MakeRect(back, "FillArea", Stretch());
        _fill = MakeRect(area, "Fill", Stretch());
        // The fill lies over the slider's own image, so it must not take the pointer meant for the
        // slider.
        _fill->GetGameObject()->AddComponent<Image>()->SetRaycastTarget(false);
        _slider->SetFillRect(_fill);
        _slider->OnValueChangedAsObservable().Subscribe([this](const float& v) { _values.push_back(v); });
    }
    Slider* _slider;
    RectTransform* _fill;
    std::vector<float> _values;
};

TEST_F(SliderTest, ValueIsClampedRoundedAndStreamedOnChange) {
    // The maximum goes up first, as values would otherwise be clamped to 1. Then 3.4 is streamed,
    // 42 is clamped to 10, the second 10 is no change, 2.6 rounds to 3 and the silent 5 adds
    // nothing. The final 5 of 10 gives 0.5, a fill 200 wide.
    _slider->SetMaxValue(10);
    _slider->SetValue(3.4f);
    _slider->SetValue(42);
    _slider->SetValue(10);
    _slider->SetWholeNumbers(true);
    _slider->SetValue(2.6f);
    _slider->SetValueWithoutNotify(5);
    EXPECT_EQ(_values, (std::vector<float>{3.4f, 10, 3}));
    EXPECT_FLOAT_EQ(_slider->Value(), 5);
    EXPECT_FLOAT_EQ(_slider->NormalizedValue(), 0.5f);
    EXPECT_FLOAT_EQ(_fill->AnchorMax().x, 0.5f);
    EXPECT_FLOAT_EQ(_fill->GetRect().width, 200);
}

TEST_F(SliderTest, DraggingSetsTheValueFromThePointer) {
    // Drag points are fractions of the slider's rectangle. The first item is 0.1, the start point,
    // so the value is set from where the press lands and not only from later movement.
    _driver.Drag("Volume", {0.1f, 0.5f}, {0.75f, 0.5f});
    ASSERT_FALSE(_values.empty());
    EXPECT_NEAR(_values.front(), 0.1f, 1e-4);
    EXPECT_NEAR(_slider->Value(), 0.75f, 1e-4);
    // The end point lies one full width beyond the right edge, and the value stops at the maximum.
    _driver.Drag("Volume", {0.5f, 0.5f}, {2.0f, 0.5f});
    EXPECT_FLOAT_EQ(_slider->Value(), 1.0f);
    _slider->SetInteractable(false);
    _driver.Drag("Volume", {0.5f, 0.5f}, {0.2f, 0.5f});
    EXPECT_FLOAT_EQ(_slider->Value(), 1.0f);
}

TEST_F(SliderTest, ReversedDirectionFillsFromTheOtherEnd) {
    // With the direction reversed the fill grows from the right: a value of 0.25 spans the anchors
    // from 1 - 0.25 = 0.75 to 1.
    _slider->SetDirection(SliderDirection::RightToLeft);
    _slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(_fill->AnchorMin().x, 0.75f);
    EXPECT_FLOAT_EQ(_fill->AnchorMax().x, 1.0f);
    // A click lands in the centre, which is 0.5 from either end.
    _driver.Click("Volume");
    EXPECT_NEAR(_slider->Value(), 0.5f, 1e-4);
}

// A 200 x 300 viewport over a 200 x 900 list anchored to the viewport's top.
class ScrollRectTest : public UiFixture {
protected:
    ScrollRectTest() {
        Canvas* canvas = MakeCanvas("Hud");
        Image* view = MakeImage(canvas, "List", {0, 0}, {200, 300});
        _scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        // Anchors and pivot sit on the viewport's top edge, so the anchored y is the distance
        // scrolled: 0 shows the top, and 900 - 300 = 600 shows the bottom.
        _content = MakeRect(view, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 900}});
        _scroll->SetContent(_content);
        _scroll->SetHorizontal(false);
        _scroll->SetMovementType(ScrollMovementType::Clamped);
    }
    ScrollRect* _scroll;
    RectTransform* _content;
};

TEST_F(ScrollRectTest, NormalisedPositionMapsTheHiddenRange) {
    EXPECT_FLOAT_EQ(_scroll->VerticalNormalizedPosition(), 1.0f);  // top in view
    _scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(_content->AnchoredPosition().y, 600);
    EXPECT_FLOAT_EQ(_scroll->VerticalNormalizedPosition(), 0.0f);
    _scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(_content->AnchoredPosition().y, 300);
    _content->SetAnchoredPosition({0, 150});
    EXPECT_FLOAT_EQ(_scroll->VerticalNormalizedPosition(), 0.75f);
}

TEST_F(ScrollRectTest, DragScrollsAndClampsToTheContent) {
    std::vector<glm::vec2> positions;
    _scroll->OnValueChangedAsObservable().Subscribe([&](const glm::vec2& p) { positions.push_back(p); });
    // Dragging up by 100 pixels moves the content up by 100 (canvas scale 1).
    const glm::vec2 centre = _driver.ScreenPoint("List");
    _driver.DragScreen(centre, centre + glm::vec2(0, 100));
    EXPECT_NEAR(_content->AnchoredPosition().y, 100, 1e-3);
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back().y, 1.0f - 100.0f / 600.0f, 1e-4);
    // From y = 100, a drag 500 down would reach -400, so the content stops at 0.
    _driver.DragScreen(centre, centre - glm::vec2(0, 500));
    EXPECT_NEAR(_content->AnchoredPosition().y, 0, 1e-3);
    // The upward drag stops at the end of the range, 600, and the 30 pixels sideways are dropped
    // because horizontal scrolling is off.
    _driver.DragScreen(centre, centre + glm::vec2(30, 2000));
    EXPECT_NEAR(_content->AnchoredPosition().y, 600, 1e-3);
    EXPECT_NEAR(_content->AnchoredPosition().x, 0, 1e-3);
}

TEST_F(ScrollRectTest, ContentShorterThanTheViewDoesNotScroll) {
    // Content 100 high in a view of 300 leaves no hidden range, so neither the normalised position
    // nor a drag can move it.
    _content->SetSizeDelta({0, 100});
    _scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(_content->AnchoredPosition().y, 0);
    const glm::vec2 centre = _driver.ScreenPoint("List");
    _driver.DragScreen(centre, centre + glm::vec2(0, 100));
    EXPECT_NEAR(_content->AnchoredPosition().y, 0, 1e-3);
}

TEST_F(UiFixture, DropdownClampsItsValueShowsTheCaptionAndStreams) {
    Canvas* canvas = MakeCanvas("Debug");
    Image* box = MakeImage(canvas, "Locale", {0, 0}, {200, 50});
    auto* dropdown = box->GetGameObject()->AddComponent<Dropdown>();
    RectTransform* captionRect = MakeRect(box, "Caption", Stretch());
    auto* caption = captionRect->GetGameObject()->AddComponent<Text>();
    caption->SetRaycastTarget(false);
    dropdown->SetCaptionText(caption);
    dropdown->SetOptions({"English", "Deutsch", "Polski"});
    std::vector<int> values;
    dropdown->OnValueChangedAsObservable().Subscribe([&](const int& v) { values.push_back(v); });
    EXPECT_EQ(caption->GetText(), "English");
    // Index 7 is past the end and is clamped to the last option, 2.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(caption->GetText(), "Polski");
    _driver.Click("Locale");
    EXPECT_TRUE(dropdown->IsExpanded());
    // Selecting an option sets the value and closes the dropdown in one call.
    dropdown->Select(1);
    EXPECT_FALSE(dropdown->IsExpanded());
    // With one option left, the value 1 no longer fits, so it falls to 0 and that change is
    // streamed as the last item.
    dropdown->SetOptions({"English"});
    EXPECT_EQ(values, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(caption->GetText(), "English");
}

TEST_F(UiFixture, DropdownOpensAListWithARowPerOptionAndARowClickPicksIt) {
    Canvas* canvas = MakeCanvas("Settings");
    Image* box = MakeImage(canvas, "Language", {0, 0}, {300, 60});
    auto* dropdown = box->GetGameObject()->AddComponent<Dropdown>();
    // The list template: a scroll view whose content's first child is the row.
    Image* list = MakeImage(box, "List", {0, -200}, {300, 300});
    auto* scroll = list->GetGameObject()->AddComponent<ScrollRect>();
    RectTransform* viewport = MakeRect(list, "Viewport", Stretch());
    // Content and row share this anchoring: full width of the parent, hung from its top, 60 high.
    const RectAnchoring top{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}};
    RectTransform* content = MakeRect(viewport, "Content", top);
    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    auto* row = MakeRect(content, "Row", top)->GetGameObject()->AddComponent<Image>();
    row->GetGameObject()->AddComponent<Button>()->SetTargetGraphic(row);
    MakeRect(row, "Label", Stretch())->GetGameObject()->AddComponent<Text>()->SetRaycastTarget(false);
    // The template is hidden before it is handed over, and it must stay hidden while the dropdown
    // shows a separate list object.
    list->GetGameObject()->SetActive(false);
    dropdown->SetTemplate(list->GetGameObject());
    dropdown->SetOptions({"English", "Русский", "Polski"});
    std::vector<int> values;
    dropdown->OnValueChangedAsObservable().Subscribe([&](const int& v) { values.push_back(v); });

    dropdown->Show();
    GameObject* shown = dropdown->List();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, list->GetGameObject()) << "the template stays as it is";
    EXPECT_FALSE(list->GetGameObject()->ActiveSelf());
    auto* rows = shown->GetComponentInChildren<ScrollRect>()->Content();
    // Child 0 is the inactive row template, so option i - 1 sits at child i. Three rows of 60 make
    // the content 180 high, at y = 0, -60 and -120.
    ASSERT_EQ(rows->ChildCount(), 4) << "the row template and one row per option";
    EXPECT_FALSE(rows->GetChild(0)->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(rows->SizeDelta().y, 180);
    for (int i = 1; i <= 3; ++i) {
        auto* rect = static_cast<RectTransform*>(rows->GetChild(i));
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -60.0f * static_cast<float>(i - 1)) << i;
        EXPECT_EQ(rect->GetGameObject()->GetComponentInChildren<Text>()->GetText(), dropdown->Options()[i - 1]) << i;
    }
    // Child 2 is option 1. The button is invoked directly, without a pointer, and the pick streams
    // 1, closes the dropdown and destroys the list.
    rows->GetChild(2)->GetGameObject()->GetComponent<Button>()->InvokeClick();
    EXPECT_EQ(values, (std::vector<int>{1}));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->List(), nullptr);
    EXPECT_TRUE(shown->IsDestroyed());

    dropdown->Show();
    EXPECT_NE(dropdown->List(), nullptr) << "each opening makes its list anew";
    dropdown->Hide();
    EXPECT_EQ(dropdown->List(), nullptr);
}

TEST_F(UiFixture, TextParsesColourTagsIntoRunsWithItsColour) {
    Canvas* canvas = MakeCanvas("Hud");
    RectTransform* rect = MakeRect(canvas, "Label");
    auto* text = rect->GetGameObject()->AddComponent<Text>();
    text->SetColor(Color::Black());
    // The tag splits the text into three runs: "Need ", "5" and " wood". The six-digit colour has
    // no alpha part, and the run gets full alpha.
    text->SetText("Need <color=#FF0000>5</color> wood");
    ASSERT_EQ(text->Runs().size(), 3u);
    EXPECT_EQ(text->Runs()[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(text->Runs()[0].color, Color::Black());
    // Runs outside a tag follow the text's own colour, even when it changes after the text was
    // set.
    text->SetColor(Color::White());
    EXPECT_EQ(text->Runs()[2].color, Color::White());
    EXPECT_EQ(text->VisibleText(), "Need 5 wood");
    // Without rich text the tags are plain characters, so the whole string becomes a single run.
    text->SetSupportRichText(false);
    ASSERT_EQ(text->Runs().size(), 1u);
    EXPECT_EQ(text->Runs()[0].text, "Need <color=#FF0000>5</color> wood");
}

} // namespace
} // namespace Engine::UiTest

/*
 * Checks that cloning a widget tree redirects its internal references to the clone and leaves
 * subscriptions behind, and that a button's tint follows pointer and interactable state. Clicks go
 * through the driver by object path, while the tint test feeds raw pointer frames to the event
 * system.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace Engine::UiTest {
namespace {

TEST_F(UiFixture, CopiedWidgetsPointIntoTheCopyAndHaveTheirOwnStreams) {
    Canvas* canvas = MakeCanvas("Root");
    Image* image = MakeImage(canvas, "Ok", {-200, 0}, {100, 100});
    auto* button = image->GetGameObject()->AddComponent<Button>();
    button->SetTargetGraphic(image);
    RectTransform* fill = MakeRect(image, "Fill", Stretch());
    auto* slider = image->GetGameObject()->AddComponent<Slider>();
    slider->SetFillRect(fill);
    int originalClicks = 0;
    button->OnClickAsObservable().Subscribe([&](const Unit&) { ++originalClicks; });

    GameObject* copy = GameObject::Instantiate(*image->GetGameObject(), canvas->GetTransform());
    copy->SetName("OkCopy");
    // Moves the copy off the original: 100-wide widgets centred at -200 and 200 cannot cover each
    // other, so each click has one possible receiver.
    static_cast<RectTransform*>(copy->GetTransform())->SetAnchoredPosition({200, 0});
    auto* copiedButton = copy->GetComponent<Button>();
    int copyClicks = 0;
    copiedButton->OnClickAsObservable().Subscribe([&](const Unit&) { ++copyClicks; });

    EXPECT_EQ(copiedButton->TargetGraphic(), copy->GetComponent<Image>());
    EXPECT_EQ(copy->GetComponent<Slider>()->FillRect(), copy->GetTransform()->Find("Fill"));
    _driver.Click("OkCopy");
    EXPECT_EQ(copyClicks, 1);
    // A stream shared with the copy would have raised this counter too.
    EXPECT_EQ(originalClicks, 0);
    _driver.Click("Root/Ok");
    EXPECT_EQ(originalClicks, 1);
}

TEST_F(UiFixture, ColourTintFollowsHoverPressAndInteractable) {
    Canvas* canvas = MakeCanvas("Root");
    Image* image = MakeImage(canvas, "Play", {0, 0}, {100, 100});
    auto* button = image->GetGameObject()->AddComponent<Button>();
    button->SetTargetGraphic(image);
    const glm::vec2 at = _driver.ScreenPoint("Play");
    EXPECT_EQ(image->Tint(), button->Colors().normal);
    _events.Process(at, false);
    EXPECT_EQ(image->Tint(), button->Colors().highlighted);
    _events.Process(at, true);
    EXPECT_EQ(image->Tint(), button->Colors().pressed);
    _events.Process(at, false);
    // The release leaves the pointer over the button, so it must move to the screen corner before
    // the normal colour returns.
    _events.Process({0, 0}, false);
    EXPECT_EQ(image->Tint(), button->Colors().normal);
    button->SetTransition(SelectionTransition::None);
    button->SetInteractable(false);
    // With no transition the tint is plain white, even though the button is now disabled.
    EXPECT_EQ(image->Tint(), Color::White());
}

} // namespace
} // namespace Engine::UiTest

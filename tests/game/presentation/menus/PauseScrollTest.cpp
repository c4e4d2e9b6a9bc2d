/*
 * Checks that the pause menu scrolls its language list to the row the dropdown has selected. Each
 * case builds a list and a dropdown with the same number of rows, starts the list at the bottom,
 * makes one static presenter call and compares the resulting normalized position.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "game/presentation/menus/CustomTextDropdown.h"
#include "game/presentation/menus/PauseScreenPresenter.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {
namespace {

struct ScrollCase {
    const char* name;
    int rows;
    int value;
    // A negative value means that the call must leave the position as it was.
    float expected; // the list's vertical position, 1 at the top
};

class PauseScrollTest : public PresentationFixture, public ::testing::WithParamInterface<ScrollCase> {};

// A language list of 60-high rows in a 300-high viewport, scrolled to the bottom before the call.
TEST_P(PauseScrollTest, BringsTheCurrentLanguageIntoView) {
    const ScrollCase& c = GetParam();
    Engine::RectTransform* list = MakeRect(_canvasRect, "List", {0, 0}, {400, 300});
    auto* scroll = list->GetGameObject()->AddComponent<Engine::ScrollRect>();
    Engine::RectTransform* viewport = MakeRect(list, "Viewport", {0, 0}, {400, 300});
    Engine::RectTransform* content = MakeRect(viewport, "Content", {0, 0}, {400, 60.0f * static_cast<float>(c.rows)});
    // A single row stands for the row height; the number of rows is carried by the content's
    // height and the dropdown's options.
    MakeRect(content, "Row", {0, 0}, {400, 60});
    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    scroll->SetVerticalNormalizedPosition(0.0f);
    // Read back rather than taken as 0, so the short list is compared with what the scroll rect
    // itself reports.
    const float before = scroll->VerticalNormalizedPosition();

    Engine::GameObject* holder = MakeRect(_canvasRect, "Dropdown", {0, 0}, {300, 60})->GetGameObject();
    auto* dropdown = holder->AddComponent<Menus::CustomTextDropdown>();
    dropdown->SetOptions(std::vector<std::string>(static_cast<size_t>(c.rows), "Option"));
    dropdown->SetValueWithoutNotify(c.value);

    Menus::PauseScreenPresenter::ScrollToCurrentLang(*list->GetGameObject(), *dropdown);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.expected < 0 ? before : c.expected, 1e-4f);
}

// Ten rows make 600 of content over a 300 viewport, so 300 can scroll. Row 2 starts at 120, giving
// 1 - 120/300 = 0.6; row 7 starts at 420, beyond the 300, and ends at 0. Two rows fill only 120,
// so nothing scrolls.
INSTANTIATE_TEST_SUITE_P(Cases, PauseScrollTest,
                         ::testing::Values(ScrollCase{"short_list_stays", 2, 1, -1},
                                           ScrollCase{"third_row", 10, 2, 0.6f},
                                           ScrollCase{"past_the_overflow_is_the_bottom", 10, 7, 0.0f},
                                           ScrollCase{"first_row_is_the_top", 10, 0, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting

/*
 * Builds item views in code on the fixture's canvas and checks what their widgets show after each
 * call. MakeItem wires a label and a button into an item of the wanted type and keeps both in the
 * fixture, so a test calls the item and then reads the label or button directly. Two tables drive
 * the variants: one replays highlight colours on the amount label, the other feeds different
 * numbers of sprites to a row of four images. The parts must be set on an item before its other
 * methods are called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/items/UiWorldItemInfo.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {
namespace {

// The three colours differ from one another, so comparing the label's colour at the end shows
// which one was written last.
const Engine::Color kAuthored{0.9f, 0.9f, 0.8f, 1};
const Engine::Color kRed{0.92f, 0.38f, 0.27f, 1};
const Engine::Color kGreen{0.39f, 0.84f, 0.45f, 1};

class ItemViewsTest : public PresentationFixture {
protected:
    // Builds "Item" under the canvas with "Amount" and "Button" children, then adds the view to
    // the root. The object names matter: the click test finds the button by the path
    // "Canvas/Item/Button".
    template <typename T>
    T* MakeItem() {
        Engine::RectTransform* root = MakeRect(_canvasRect, "Item", {0, 0}, {160, 160});
        Engine::RectTransform* storage = MakeRect(root, "Amount", {0, -60}, {160, 40});
        _amount = storage->GetGameObject()->AddComponent<Engine::Text>();
        // The colour is set before the item exists, so the item meets it as the label's original
        // colour whenever it first reads it.
        _amount->SetColor(kAuthored);
        Engine::RectTransform* buttonRect = MakeRect(root, "Button", {0, 0}, {120, 120});
        // The button gets an image on its own object, which gives it a graphic that a click can
        // land on.
        buttonRect->GetGameObject()->AddComponent<Engine::Image>();
        _button = buttonRect->GetGameObject()->AddComponent<Engine::Button>();
        auto* item = root->GetGameObject()->AddComponent<T>();
        // The storage object is the one that carries the amount text, so hiding the storage also
        // hides the label.
        item->SetParts(nullptr, _button, _amount, storage->GetGameObject());
        return item;
    }

    // Both pointers are null until MakeItem runs, and the scene owns what they point to. A second
    // MakeItem call would redirect them to the newer item.
    Engine::Text* _amount = nullptr;
    Engine::Button* _button = nullptr;
};

// One case: the highlights are applied in order, then the colour is reset if asked, and the label
// must end in the expected colour.
struct HighlightRow {
    std::string name;
    std::vector<Engine::Color> highlights;
    bool reset;
    Engine::Color expected;
};

// Lets the test framework print a row by its name instead of dumping its bytes.
std::ostream& operator<<(std::ostream& os, const HighlightRow& row) { return os << row.name; }

class ItemHighlight : public ItemViewsTest, public ::testing::WithParamInterface<HighlightRow> {};

TEST_P(ItemHighlight, RemembersTheAuthoredColour) {
    const HighlightRow& row = GetParam();
    auto* item = MakeItem<UiConsumableItemInfo>();
    for (const Engine::Color& color : row.highlights)
        item->SetColorText(color);
    if (row.reset)
        item->ResetColorText();
    EXPECT_EQ(_amount->GetColor(), row.expected);
}

// The repeated highlights matter most. An item that stored the label's colour on every highlight
// would store red on the second call and restore red instead of the authored colour.
INSTANTIATE_TEST_SUITE_P(
    ItemViews, ItemHighlight,
    ::testing::Values(HighlightRow{"highlight_shows_the_colour", {kRed}, false, kRed},
                      HighlightRow{"reset_after_red_twice_restores_the_authored", {kRed, kRed}, true, kAuthored},
                      HighlightRow{"reset_after_red_then_green_restores_the_authored", {kRed, kGreen}, true, kAuthored},
                      HighlightRow{"reset_without_highlight_changes_nothing", {}, true, kAuthored}),
    [](const ::testing::TestParamInfo<HighlightRow>& info) { return info.param.name; });

// Runs two full cycles on one item: the first reset must leave it able to highlight again, and
// green must not be taken for the authored colour.
TEST_F(ItemViewsTest, HighlightAgainAfterAResetStillRestoresTheAuthoredColour) {
    auto* item = MakeItem<UiConsumableItemInfo>();
    item->SetColorText(kRed);
    item->ResetColorText();
    item->SetColorText(kGreen);
    item->ResetColorText();
    EXPECT_EQ(_amount->GetColor(), kAuthored);
}

TEST_F(ItemViewsTest, AmountTextAndStorage) {
    auto* item = MakeItem<UiConsumableItemInfo>();
    item->SetAmount(1500);
    EXPECT_EQ(_amount->GetText(), "1500") << "plain decimal text";
    // The string overload shows its text as given, with no number formatting.
    item->SetAmount(std::string("x3"));
    EXPECT_EQ(_amount->GetText(), "x3");
    item->AmountActive(false);
    EXPECT_FALSE(_amount->GetGameObject()->ActiveSelf());
}

// The mark and the button swap: enabling one hides the other, so both are checked in each
// direction.
TEST_F(ItemViewsTest, CheckMarkStandsInForTheButton) {
    auto* item = MakeItem<UIItemInfoWithCheckMark>();
    Engine::GameObject* mark = MakeRect(item->GetTransform(), "Check", {0, 0}, {60, 60})->GetGameObject();
    item->SetCheckMark(mark);
    item->CheckMarkEnabled(true);
    EXPECT_TRUE(mark->ActiveSelf());
    EXPECT_FALSE(_button->GetGameObject()->ActiveSelf());
    item->CheckMarkEnabled(false);
    EXPECT_FALSE(mark->ActiveSelf());
    EXPECT_TRUE(_button->GetGameObject()->ActiveSelf());
}

// The click goes through the UI driver rather than the button's own methods, so the whole route
// from the canvas to the item's stream is exercised.
TEST_F(ItemViewsTest, ClickReachesTheItemStream) {
    auto* item = MakeItem<UiConsumableItemInfo>();
    int clicks = 0;
    auto sub = item->OnClick().Subscribe([&](const Engine::Unit&) { ++clicks; });
    _driver.Click("Canvas/Item/Button");
    EXPECT_EQ(clicks, 1);
    sub->Dispose();
}

// With four images in the row, shown is the smaller of sprites and 4.
struct IconsRow {
    std::string name;
    int sprites;
    int shown;
};

std::ostream& operator<<(std::ostream& os, const IconsRow& row) { return os << row.name; }

class WorldItemIcons : public ItemViewsTest, public ::testing::WithParamInterface<IconsRow> {};

TEST_P(WorldItemIcons, ShowOneImagePerSprite) {
    const IconsRow& row = GetParam();
    Engine::RectTransform* root = MakeRect(_canvasRect, "World", {0, 0}, {400, 100});
    std::vector<Engine::Image*> images;
    // Icons are 80 wide and 100 apart, so they do not overlap.
    for (int i = 0; i < 4; ++i)
        images.push_back(MakeRect(root, "Icon" + std::to_string(i), {i * 100.0f, 0}, {80, 80})
                             ->GetGameObject()
                             ->AddComponent<Engine::Image>());
    auto* item = root->GetGameObject()->AddComponent<UiWorldItemConsumablesInfo>();
    item->SetIcons(images);
    std::vector<std::string> sprites;
    for (int i = 0; i < row.sprites; ++i)
        sprites.push_back("Sprite" + std::to_string(i));

    item->AddConsumableIcons(sprites);

    // Walks the images, not the sprites, so the unused ones are checked too. With 2 sprites,
    // images 0 and 1 show and 2 and 3 are hidden; with 6, all four show Sprite0 to Sprite3 and the
    // last two sprites have no image.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(images[i]->GetGameObject()->ActiveSelf(), i < row.shown) << i;
        if (i < row.shown) {
            EXPECT_EQ(images[i]->SpriteName(), "Sprite" + std::to_string(i));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ItemViews, WorldItemIcons,
                         ::testing::Values(IconsRow{"fewer_sprites_hide_the_rest", 2, 2},
                                           IconsRow{"more_sprites_than_images", 6, 4}, IconsRow{"none", 0, 0}),
                         [](const ::testing::TestParamInfo<IconsRow>& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting

/*
 * Pins down which object a pointer meets and what a click then does. Raycast tests stack graphics
 * over the screen centre and change sorting order, sibling order, nesting or render mode to see
 * the winner change. The click tests put a canvas group between pointer and button and count the
 * clicks that get through. Two last tests cover the driver's error for an unknown path and the
 * order and colours of the draw walk, where what is drawn later lies on top.
 */
#include "UiFixture.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasWalk.h"

namespace Engine::UiTest {
namespace {

// Two canvases or widgets stacked over the screen centre (500, 1000); each case says which wins.
class RaycastOrder : public UiFixture {
protected:
    // Gives null when nothing is hit, so a miss shows up as a failed comparison.
    GameObject* HitAtCentre() {
        RaycastResult hit;
        return _events.Raycast({500, 1000}, hit) ? hit.gameObject : nullptr;
    }
};

// The first check has the earlier canvas on top, 5 against 1, so creation order alone cannot
// explain it; raising the other to 6 flips the result.
TEST_F(RaycastOrder, HigherSortingOrderWinsBetweenRootCanvases) {
    Canvas* low = MakeCanvas("Low", 5);
    Canvas* high = MakeCanvas("High", 1);
    Image* lowImage = MakeImage(low, "A", {0, 0}, {100, 100});
    Image* highImage = MakeImage(high, "B", {0, 0}, {100, 100});
    EXPECT_EQ(HitAtCentre(), lowImage->GetGameObject());
    high->SetSortingOrder(6);
    EXPECT_EQ(HitAtCentre(), highImage->GetGameObject());
}

TEST_F(RaycastOrder, EqualOrdersLetTheLaterCanvasWin) {
    Canvas* first = MakeCanvas("First");
    Canvas* second = MakeCanvas("Second");
    MakeImage(first, "A", {0, 0}, {100, 100});
    Image* b = MakeImage(second, "B", {0, 0}, {100, 100});
    EXPECT_EQ(HitAtCentre(), b->GetGameObject());
}

TEST_F(RaycastOrder, LaterSiblingIsOnTopAndChildrenAboveParents) {
    Canvas* canvas = MakeCanvas("Hud");
    Image* back = MakeImage(canvas, "Back", {0, 0}, {300, 300});
    Image* child = MakeImage(back, "Child", {0, 0}, {50, 50});
    EXPECT_EQ(HitAtCentre(), child->GetGameObject());
    Image* front = MakeImage(canvas, "Front", {0, 0}, {100, 100});
    // A later sibling beats not just Back but also Back's child: a whole subtree comes before the
    // next sibling.
    EXPECT_EQ(HitAtCentre(), front->GetGameObject());
    front->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(HitAtCentre(), child->GetGameObject());
}

// Tries three ways to drop out of raycasts: the target flag, an inactive object and a disabled
// component. Each is undone before the next, so one cause at a time explains the hit on Back.
TEST_F(RaycastOrder, GraphicsThatAreNotRaycastTargetsLetThePointerThrough) {
    Canvas* canvas = MakeCanvas("Hud");
    Image* back = MakeImage(canvas, "Back", {0, 0}, {300, 300});
    Image* label = MakeImage(canvas, "Label", {0, 0}, {100, 100});
    label->SetRaycastTarget(false);
    EXPECT_EQ(HitAtCentre(), back->GetGameObject());
    label->SetRaycastTarget(true);
    label->GetGameObject()->SetActive(false);
    EXPECT_EQ(HitAtCentre(), back->GetGameObject());
    label->GetGameObject()->SetActive(true);
    label->SetEnabled(false);
    EXPECT_EQ(HitAtCentre(), back->GetGameObject());
}

TEST_F(RaycastOrder, NestedCanvasWithOverrideSortingRisesAboveOtherCanvases) {
    Canvas* root = MakeCanvas("Root", 0);
    Canvas* other = MakeCanvas("Other", 5);
    RectTransform* holder = MakeRect(root, "Holder", Stretch());
    auto* nested = holder->GetGameObject()->AddComponent<Canvas>();
    holder->GetGameObject()->AddComponent<GraphicRaycaster>();
    Image* raised = MakeImage(holder, "Raised", {0, 0}, {100, 100});
    Image* cover = MakeImage(other, "Cover", {0, 0}, {100, 100});

    // Until it overrides sorting, the nested canvas goes with its root at order 0 and loses to 5.
    EXPECT_EQ(HitAtCentre(), cover->GetGameObject());
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(10);
    EXPECT_EQ(HitAtCentre(), raised->GetGameObject());
}

// The root's raycaster does not reach into a nested canvas, so Inner is passed over despite its
// higher order until the holder gets a raycaster of its own.
TEST_F(RaycastOrder, GraphicsOfANestedCanvasWithoutItsOwnRaycasterAreNotHit) {
    Canvas* root = MakeCanvas("Root");
    Image* back = MakeImage(root, "Back", {0, 0}, {300, 300});
    RectTransform* holder = MakeRect(root, "Holder", Stretch());
    auto* nested = holder->GetGameObject()->AddComponent<Canvas>();
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(3);
    Image* inner = MakeImage(holder, "Inner", {0, 0}, {100, 100});
    EXPECT_EQ(HitAtCentre(), back->GetGameObject());
    holder->GetGameObject()->AddComponent<GraphicRaycaster>();
    EXPECT_EQ(HitAtCentre(), inner->GetGameObject());
}

// Render mode is compared before sorting order: an overlay at 0 beats a camera canvas at 100.
TEST_F(RaycastOrder, OverlayCanvasesAreAboveCameraCanvases) {
    OrthoTestCamera camera({0, 0, -10}, 5, {1000, 2000});
    Canvas* world = MakeCanvas("CameraUi", 100);
    world->SetRenderMode(RenderMode::ScreenSpaceCamera);
    world->SetPlaneDistance(10);
    world->SetWorldCamera(&camera);
    Canvas* overlay = MakeCanvas("Overlay", 0);
    MakeImage(world, "Far", {0, 0}, {100, 100});
    Image* near = MakeImage(overlay, "Near", {0, 0}, {100, 100});
    EXPECT_EQ(HitAtCentre(), near->GetGameObject());
    near->GetGameObject()->SetActive(false);
    // With the overlay gone the camera canvas is hit, so it had been reachable and was merely
    // covered.
    EXPECT_EQ(HitAtCentre()->Name(), "Far");
}

TEST_F(RaycastOrder, WorldSpaceCanvasIsHitThroughItsEventCamera) {
    OrthoTestCamera camera({0, 0, -10}, 5, {1000, 2000});
    Canvas* sign = MakeCanvas("Sign");
    sign->SetRenderMode(RenderMode::WorldSpace);
    sign->SetWorldCamera(&camera);
    RectTransform* rect = sign->GetRectTransform();
    rect->SetSizeDelta({200, 100});
    // At this scale the 200 x 100 rectangle measures 2 x 1 world units.
    rect->SetLocalScale({0.01f, 0.01f, 0.01f});
    rect->SetPosition({0, 0, 5});
    Image* board = MakeImage(sign, "Board", {0, 0}, {200, 100});
    RaycastResult hit;
    ASSERT_TRUE(_events.Raycast({500, 1000}, hit));
    EXPECT_EQ(hit.gameObject, board->GetGameObject());
    // The hit point lies on the canvas plane, at the z given to the rect.
    EXPECT_NEAR(hit.worldPosition.z, 5, 1e-4);
    // One world unit is 200 pixels here, and the board is two units wide.
    EXPECT_TRUE(_events.Raycast({500 + 190, 1000}, hit));
    // The board reaches 200 pixels to each side of the centre, so 190 is still on it and 210 is
    // past its edge.
    EXPECT_FALSE(_events.Raycast({500 + 210, 1000}, hit));
}

// A close button under a full-screen panel; the panel's canvas group decides what a click meets.
class CanvasGroupClicks : public UiFixture {
protected:
    CanvasGroupClicks() {
        Canvas* canvas = MakeCanvas("Root");
        Image* image = MakeImage(canvas, "CloseButton", {0, 0}, {200, 100});
        _button = image->GetGameObject()->AddComponent<Button>();
        _button->SetTargetGraphic(image);
        _button->OnClickAsObservable().Subscribe([this](const Unit&) { ++_clicks; });
        // Added after the button, so as a later sibling it lies on top; its Image is what the
        // raycast can hit.
        RectTransform* panel = MakeRect(canvas, "Panel", Stretch());
        panel->GetGameObject()->AddComponent<Image>();
        _group = panel->GetGameObject()->AddComponent<CanvasGroup>();
    }
    Button* _button;
    CanvasGroup* _group;
    int _clicks = 0;
};

TEST_F(CanvasGroupClicks, ABlockingGroupTakesTheClick) {
    GameObject* hit = _driver.Click("CloseButton");
    // Click returns the object the pointer met, which need not be the one named in the path.
    EXPECT_EQ(hit->Name(), "Panel");
    EXPECT_EQ(_clicks, 0);
}

TEST_F(CanvasGroupClicks, ANonBlockingGroupLetsTheClickThrough) {
    _group->SetBlocksRaycasts(false);
    EXPECT_EQ(_driver.Click("Root/CloseButton")->Name(), "CloseButton");
    EXPECT_EQ(_clicks, 1);
}

// The group's flag and the button's own flag are switched off in turn; either one stops the click,
// and it goes through once both are on.
TEST_F(CanvasGroupClicks, AnInteractableFalseGroupAboveTheButtonSwallowsItsClicks) {
    _group->SetBlocksRaycasts(false);
    auto* buttonGroup = _button->GetGameObject()->AddComponent<CanvasGroup>();
    buttonGroup->SetInteractable(false);
    _driver.Click("CloseButton");
    EXPECT_EQ(_clicks, 0);
    EXPECT_FALSE(_button->IsInteractable());
    buttonGroup->SetInteractable(true);
    _button->SetInteractable(false);
    _driver.Click("CloseButton");
    EXPECT_EQ(_clicks, 0);
    _button->SetInteractable(true);
    _driver.Click("CloseButton");
    EXPECT_EQ(_clicks, 1);
}

TEST_F(CanvasGroupClicks, IgnoreParentGroupsCutsTheChainOfGroups) {
    GameObject* parent = _button->GetGameObject()->Parent();
    auto* rootGroup = parent->AddComponent<CanvasGroup>();
    rootGroup->SetInteractable(false);
    rootGroup->SetAlpha(0.5f);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(_button->GetGameObject()));
    auto* own = _button->GetGameObject()->AddComponent<CanvasGroup>();
    own->SetIgnoreParentGroups(true);
    own->SetAlpha(0.5f);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(_button->GetGameObject()));
    // Only the button's own 0.5 counts here, because the chain stops before the parent's group.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(_button->GetGameObject()), 0.5f);
    own->SetIgnoreParentGroups(false);
    // With the chain restored the alphas multiply: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(_button->GetGameObject()), 0.25f);
    own->SetEnabled(false);
    // A disabled group drops out of the product, so this 0.5 is the parent's.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(_button->GetGameObject()), 0.5f);
}

// InvokeClick does not check the interactable state, unlike a click that arrives through the
// pointer.
TEST_F(CanvasGroupClicks, DisabledButtonTintsItsGraphicAndInvokeClickStillFires) {
    _button->SetInteractable(false);
    EXPECT_EQ(_button->TargetGraphic()->Tint(), _button->Colors().disabled);
    _button->InvokeClick();
    EXPECT_EQ(_clicks, 1);
}

TEST(UiTestDriverErrors, UnknownPathNamesThePath) {
    SceneManager scenes;
    scenes.CreateScene("Empty");
    EventSystem events;
    UiTestDriver driver(events);
    try {
        driver.Click("Root/Missing");
        // Reached only if Click returns quietly, which would otherwise let the test pass.
        FAIL() << "expected KeyNotFoundException";
    } catch (const KeyNotFoundException& e) {
        EXPECT_NE(std::string(e.what()).find("Root/Missing"), std::string::npos);
    }
}

// Items come in drawing order, back to front, so Bottom's image is first although its canvas was
// made second.
TEST_F(UiFixture, DrawWalkGivesColoursWithGroupAlphaAndDrawOrder) {
    Canvas* top = MakeCanvas("Top", 2);
    Canvas* bottom = MakeCanvas("Bottom", 1);
    Image* a = MakeImage(top, "A", {0, 0}, {10, 10});
    a->SetColor(Color(1, 0, 0, 0.8f));
    a->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* b = MakeImage(bottom, "B", {100, 0}, {10, 10});
    b->SetFillAmount(1.5f);
    std::vector<UiDrawItem> items;
    CanvasWalk::Collect(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].graphic, b);
    // The fill amount of 1.5 was clamped to 1.
    EXPECT_EQ(items[0].image->FillAmount(), 1.0f);
    // Lower left corner in screen pixels: the centre (500, 1000) plus the offset of 100, less half
    // of the 10-pixel size.
    EXPECT_EQ(items[0].worldCorners[0], glm::vec3(595, 995, 0));
    EXPECT_EQ(items[1].graphic, a);
    // Colour alpha times group alpha, 0.8 * 0.5; the red channel is not scaled.
    EXPECT_FLOAT_EQ(items[1].color.a, 0.4f);
    EXPECT_FLOAT_EQ(items[1].color.r, 1.0f);
    EXPECT_EQ(items[1].sortingOrder, 2);
}

} // namespace
} // namespace Engine::UiTest

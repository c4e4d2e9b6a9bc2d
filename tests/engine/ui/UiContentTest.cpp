/*
 * Checks that UI components can be written as JSON templates, loaded, copied into a scene and
 * rejected with a precise error when a field is wrong. One large popup template exercises the
 * component types, and a shared table of checks reads the fields back. The same table runs on the
 * loaded template and on an instantiated copy, so a reference in the copy that still pointed at
 * the original would fail. Smaller templates cover clamping on enable and stretched children, and
 * a last table lists bad fields with their expected paths and messages.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ICanvasCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRegistration.h"
#include "tests/support/ContentFolder.h"

using namespace Engine;

namespace {

// Stands in for the renderer's camera, which a camera canvas refers to by object path.
class FakeCamera : public Component, public ICanvasCamera {
public:
    // The projection changes nothing, so the camera adds no numbers of its own to a result.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const override { return world; }
    void ScreenPointToRay(glm::vec2, glm::vec3& origin, glm::vec3& direction) const override {
        origin = glm::vec3(0.0f);
        direction = {0, 0, 1};
    }
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const override { return viewport; }
    // The first argument of the quaternion is w, so this is the identity rotation.
    glm::quat Rotation() const override { return glm::quat(1, 0, 0, 0); }
    // Matches the screen size set by the fixture and the size delta of the popup's root.
    glm::vec2 PixelSize() const override { return {1000, 2000}; }
};

// Joins the test base with the content folder helper, whose component registry, content store and
// scenes the tests share. Each test gets a new instance.
struct UiContentFixture : ::testing::Test, Tarnvale::Testing::ContentFolder {

    UiContentFixture() {
        // The types have to be registered before a template is loaded, since the loader finds them
        // by the names in the JSON "type" keys.
        RegisterUiTypes(components);
        // Registered here because the camera exists only for these tests; the name must match the
        // "type" used in the popup template.
        components.Register<FakeCamera>("FakeCamera");
        scenes.AddSceneSource(&content);
        // The screen size is static and outlives the fixture, so it is set again for each test
        // instead of relying on what an earlier one left behind.
        Canvas::SetScreenSize({1000, 2000});
    }
    // The path is relative to the given root, as in "Volume/Fill", whereas references inside the
    // JSON start with the root's own name, as in "Popup/Volume/Fill". Returns null when no object
    // is found.
    static GameObject* Child(GameObject* root, const std::string& path) {
        Transform* found = root->GetTransform()->Find(path);
        return found ? found->GetGameObject() : nullptr;
    }
};

// One object per component family; keys deliberately out of declaration order where a setter
// depends on another value (anchored position before the anchors, a value before its maximum).
constexpr const char* PopupTemplate = R"({"name": "Popup", "components": [
    {"type": "RectTransform", "_sizeDelta": {"x": 1000, "y": 2000}},
    {"type": "Canvas", "_renderMode": "ScreenSpaceCamera", "_worldCamera": "Popup/Camera", "_planeDistance": 5,
     "_sortingOrder": 12, "_overrideSorting": true},
    {"type": "CanvasScaler", "_scaleMode": "ScaleWithScreenSize", "_referenceResolution": {"x": 1080, "y": 1920},
     "_matchMode": "Expand", "_match": 1},
    {"type": "GraphicRaycaster"},
    {"type": "PointerEventTrigger"}],
  "children": [
    {"name": "Camera", "components": [{"type": "FakeCamera"}]},
    {"name": "Panel", "components": [
        {"type": "RectTransform", "_anchoredPosition": {"x": 10, "y": 20}, "_anchorMin": {"x": 0, "y": 0},
         "_anchorMax": {"x": 0, "y": 0}, "_pivot": {"x": 0, "y": 0}, "_sizeDelta": {"x": 200, "y": 100}},
        {"type": "Image", "_color": "#FF0000", "_type": "Filled", "_fillMethod": "Vertical", "_fillAmount": 1.5,
         "_spriteName": "panel", "_raycastTarget": false},
        {"type": "CanvasGroup", "_alpha": 0.5, "_interactable": false, "_ignoreParentGroups": true},
        {"type": "VerticalLayoutGroup", "_padding": {"left": 4, "top": 2}, "_spacing": 3,
         "_childAlignment": "MiddleCenter", "_childControlWidth": true, "_childForceExpandHeight": false},
        {"type": "ContentSizeFitter", "_verticalFit": "PreferredSize"},
        {"type": "LayoutElement", "_preferredHeight": 40, "_flexibleWidth": 1, "_ignoreLayout": true}]},
    {"name": "Label", "components": [{"type": "RectTransform"},
        {"type": "Text", "_text": "<color=#00FF00>Hi</color> there", "_color": "#0000FF", "_fontSize": 30,
         "_fontName": "Body", "_alignment": "LowerRight"}]},
    {"name": "Ok", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "_targetGraphic": "Popup/Ok", "_interactable": false, "_transition": "None",
         "_colors": {"pressed": "#808080", "colorMultiplier": 2}}]},
    {"name": "Toggles", "components": [{"type": "ToggleGroup", "_allowSwitchOff": true}]},
    {"name": "Switch", "components": [{"type": "RectTransform"},
        {"type": "Toggle", "_group": "Popup/Toggles", "_graphic": "Popup/Ok", "_isOn": false}]},
    {"name": "Volume", "components": [{"type": "RectTransform"},
        {"type": "Slider", "_value": 7, "_maxValue": 10, "_wholeNumbers": true, "_direction": "BottomToTop",
         "_fillRect": "Popup/Volume/Fill"}],
     "children": [{"name": "Fill", "components": [{"type": "RectTransform"}]}]},
    {"name": "Quality", "components": [{"type": "RectTransform"},
        {"type": "Dropdown", "_value": 1, "_options": ["Low", "Medium", "High"], "_caption": "Popup/Quality/Caption",
         "_template": "Popup/Quality/List"}],
     "children": [{"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                  {"name": "List", "active": false}]},
    {"name": "Scroll", "components": [{"type": "RectTransform"},
        {"type": "ScrollRect", "_content": "Popup/Scroll/Items", "_viewport": "Popup/Scroll",
         "_movementType": "Clamped", "_horizontal": false}],
     "children": [{"name": "Items", "components": [{"type": "RectTransform"},
        {"type": "GridLayoutGroup", "_cellSize": {"x": 50, "y": 60}, "_spacing": {"x": 1, "y": 2},
         "_startCorner": "LowerRight", "_startAxis": "Vertical", "_constraint": "FixedColumnCount",
         "_constraintCount": 3, "_padding": {"bottom": 7}}]},
        {"name": "Row", "components": [{"type": "RectTransform"},
         {"type": "HorizontalLayoutGroup", "_spacing": 9, "_childControlHeight": true, "_childForceExpandWidth": false}]}]}
  ]})";

struct FieldRow {
    const char* name;
    // Returns void because the fatal ASSERT macros can only be used in such functions. A fatal
    // failure leaves only this check, and the loop that calls it goes on to the next row.
    std::function<void(GameObject& root)> check;
};

// The checks run against both the loaded template and its instantiated copy, so a row may only
// expect what holds in both states. Values that appear only after enabling, such as the slider's
// fill or the dropdown's caption, are checked in the copy's own test. The table is built on the
// first call and shared afterwards.
const std::vector<FieldRow>& FieldRows() {
    using F = UiContentFixture;
    static const std::vector<FieldRow> rows = {
        {"Canvas", [](GameObject& root) {
             auto* canvas = root.GetComponent<Canvas>();
             // Fatal, because the lines below use the pointer.
             ASSERT_NE(canvas, nullptr);
             EXPECT_EQ(canvas->GetRenderMode(), RenderMode::ScreenSpaceCamera);
             // The lookup starts from the root under test, so a copy has to refer to its own
             // camera and not to the one in the template. The same holds for the other references
             // checked in this table.
             EXPECT_EQ(canvas->WorldCamera(), F::Child(&root, "Camera")->GetComponent<FakeCamera>());
             EXPECT_EQ(canvas->PlaneDistance(), 5.0f);
             EXPECT_EQ(canvas->SortingOrder(), 12);
             EXPECT_TRUE(canvas->OverrideSorting());
             // These two components are written without fields, so being present is all there is
             // to check.
             EXPECT_NE(root.GetComponent<GraphicRaycaster>(), nullptr);
             EXPECT_NE(root.GetComponent<PointerEventTrigger>(), nullptr);
         }},
        {"CanvasScaler", [](GameObject& root) {
             auto* scaler = root.GetComponent<CanvasScaler>();
             EXPECT_EQ(scaler->ScaleMode(), CanvasScaleMode::ScaleWithScreenSize);
             EXPECT_EQ(scaler->ReferenceResolution(), glm::vec2(1080, 1920));
             EXPECT_EQ(scaler->MatchMode(), ScreenMatchMode::Expand);
             // The match value is kept even though the Expand mode is chosen.
             EXPECT_EQ(scaler->MatchWidthOrHeight(), 1.0f);
         }},
        {"RectTransform keeps the anchored position whatever the key order", [](GameObject& root) {
             // An object written with a RectTransform must have it as its transform; a plain
             // Transform would make this cast give null.
             auto* rect = dynamic_cast<RectTransform*>(F::Child(&root, "Panel")->GetTransform());
             ASSERT_NE(rect, nullptr);
             EXPECT_EQ(rect->AnchorMin(), glm::vec2(0, 0));
             EXPECT_EQ(rect->AnchorMax(), glm::vec2(0, 0));
             EXPECT_EQ(rect->Pivot(), glm::vec2(0, 0));
             EXPECT_EQ(rect->SizeDelta(), glm::vec2(200, 100));
             // The position comes before the anchors and pivot in the JSON, so a shift caused by
             // applying those later would show here.
             EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(10, 20));
         }},
        {"Image clamps its fill amount", [](GameObject& root) {
             auto* image = F::Child(&root, "Panel")->GetComponent<Image>();
             EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 1));
             EXPECT_EQ(image->Type(), ImageType::Filled);
             EXPECT_EQ(image->GetFillMethod(), FillMethod::Vertical);
             // The template asks for 1.5, which is brought down to the upper limit of 1.
             EXPECT_EQ(image->FillAmount(), 1.0f);
             EXPECT_EQ(image->SpriteName(), "panel");
             EXPECT_FALSE(image->RaycastTarget());
         }},
        {"CanvasGroup", [](GameObject& root) {
             auto* group = F::Child(&root, "Panel")->GetComponent<CanvasGroup>();
             EXPECT_EQ(group->Alpha(), 0.5f);
             EXPECT_FALSE(group->Interactable());
             // This key is not in the template, so the default is expected, next to two flags that
             // are written with a value other than the one checked here.
             EXPECT_TRUE(group->BlocksRaycasts());
             EXPECT_TRUE(group->IgnoreParentGroups());
         }},
        {"Layout components", [](GameObject& root) {
             GameObject* panel = F::Child(&root, "Panel");
             auto* column = panel->GetComponent<VerticalLayoutGroup>();
             EXPECT_EQ(column->Padding().left, 4.0f);
             // A padding object may name only some sides; the panel gives left and top, and the
             // grid below gives only the bottom.
             EXPECT_EQ(column->Padding().top, 2.0f);
             EXPECT_EQ(column->Spacing(), 3.0f);
             EXPECT_EQ(column->ChildAlignment(), TextAnchor::MiddleCenter);
             EXPECT_TRUE(column->ChildControlWidth());
             // Child control of the height and forced expansion of the width are left out of the
             // template. These two lines therefore pin the defaults, false and true, while their
             // neighbours pin written values.
             EXPECT_FALSE(column->ChildControlHeight());
             EXPECT_TRUE(column->ChildForceExpandWidth());
             EXPECT_FALSE(column->ChildForceExpandHeight());
             EXPECT_EQ(panel->GetComponent<ContentSizeFitter>()->VerticalFit(), FitMode::PreferredSize);
             // The horizontal fit is not written, so it must stay unconstrained although the
             // vertical one is set.
             EXPECT_EQ(panel->GetComponent<ContentSizeFitter>()->HorizontalFit(), FitMode::Unconstrained);
             auto* element = panel->GetComponent<LayoutElement>();
             EXPECT_EQ(element->PreferredHeight(), 40.0f);
             EXPECT_EQ(element->FlexibleWidth(), 1.0f);
             // The default of -1 stands when a minimum width is not written.
             EXPECT_EQ(element->MinWidth(), -1.0f);
             EXPECT_TRUE(element->IgnoreLayout());
             // The grid sits on another object, two levels below the root, and its spacing is a
             // vector where the column and row take a single number.
             auto* grid = F::Child(&root, "Scroll/Items")->GetComponent<GridLayoutGroup>();
             EXPECT_EQ(grid->CellSize(), glm::vec2(50, 60));
             EXPECT_EQ(grid->Spacing(), glm::vec2(1, 2));
             EXPECT_EQ(grid->StartCorner(), GridCorner::LowerRight);
             EXPECT_EQ(grid->StartAxis(), GridAxis::Vertical);
             EXPECT_EQ(grid->Constraint(), GridConstraint::FixedColumnCount);
             EXPECT_EQ(grid->ConstraintCount(), 3);
             EXPECT_EQ(grid->Padding().bottom, 7.0f);
             auto* row = F::Child(&root, "Scroll/Row")->GetComponent<HorizontalLayoutGroup>();
             EXPECT_EQ(row->Spacing(), 9.0f);
             EXPECT_TRUE(row->ChildControlHeight());
             EXPECT_FALSE(row->ChildForceExpandWidth());
         }},
        {"Text parses its authored rich text with its authored colour", [](GameObject& root) {
             auto* text = F::Child(&root, "Label")->GetComponent<Text>();
             EXPECT_EQ(text->FontSize(), 30);
             EXPECT_EQ(text->FontName(), "Body");
             EXPECT_EQ(text->Alignment(), TextAnchor::LowerRight);
             // The tags must be gone from the visible text although the template stores them in
             // the string.
             EXPECT_EQ(text->VisibleText(), "Hi there");
             // Fatal, because both runs are indexed next.
             ASSERT_EQ(text->Runs().size(), 2u);
             EXPECT_EQ(text->Runs()[0].color, Color(0, 1, 0, 1));
             // The text after the closing tag takes the component's own blue. The colour key
             // follows the text key in the JSON, so runs parsed before the colour was read must
             // not keep an older one.
             EXPECT_EQ(text->Runs()[1].color, Color(0, 0, 1, 1));
         }},
        {"Button", [](GameObject& root) {
             GameObject* ok = F::Child(&root, "Ok");
             auto* button = ok->GetComponent<Button>();
             // The JSON names an object, and the field's type decides which of its components is
             // taken: here the image, although the button sits on the same object.
             EXPECT_EQ(button->TargetGraphic(), ok->GetComponent<Image>());
             EXPECT_FALSE(button->Interactable());
             EXPECT_EQ(button->Transition(), SelectionTransition::None);
             // The hex pair 80 is 128, so the channel is 128 / 255, about 0.502.
             EXPECT_NEAR(button->Colors().pressed.r, 128 / 255.0f, 1e-6f);
             // Only the pressed colour and the multiplier are written; the rest of the record
             // keeps its defaults.
             EXPECT_EQ(button->Colors().normal, Color::White());
             EXPECT_EQ(button->Colors().colorMultiplier, 2.0f);
         }},
        {"Toggle and ToggleGroup", [](GameObject& root) {
             auto* toggle = F::Child(&root, "Switch")->GetComponent<Toggle>();
             EXPECT_EQ(toggle->Group(), F::Child(&root, "Toggles")->GetComponent<ToggleGroup>());
             // The graphic belongs to a different object than the toggle, so this reference has to
             // cross to a sibling in the tree.
             EXPECT_EQ(toggle->GetGraphic(), F::Child(&root, "Ok")->GetComponent<Image>());
             EXPECT_FALSE(toggle->IsOn());
             EXPECT_TRUE(toggle->Group()->AllowSwitchOff());
         }},
        {"Slider", [](GameObject& root) {
             auto* slider = F::Child(&root, "Volume")->GetComponent<Slider>();
             // The value stands before its maximum in the JSON. If it were limited by a smaller
             // maximum before the 10 was read, the 7 would be lost.
             EXPECT_EQ(slider->Value(), 7.0f);
             EXPECT_EQ(slider->MaxValue(), 10.0f);
             EXPECT_TRUE(slider->WholeNumbers());
             EXPECT_EQ(slider->Direction(), SliderDirection::BottomToTop);
             // The fill is a child of the slider's own object, and the reference still spells out
             // the full path from the root.
             EXPECT_EQ(slider->FillRect(), F::Child(&root, "Volume/Fill")->GetTransform());
         }},
        {"Dropdown", [](GameObject& root) {
             auto* dropdown = F::Child(&root, "Quality")->GetComponent<Dropdown>();
             EXPECT_EQ(dropdown->Options(), (std::vector<std::string>{"Low", "Medium", "High"}));
             // The value is an index from zero, so 1 selects "Medium".
             EXPECT_EQ(dropdown->Value(), 1);
             EXPECT_EQ(dropdown->CaptionText(), F::Child(&root, "Quality/Caption")->GetComponent<Text>());
             // The list is held as an object rather than as one of its components. It is inactive
             // in the JSON, so both the reference and the lookup here must reach inactive objects.
             EXPECT_EQ(dropdown->Template(), F::Child(&root, "Quality/List"));
         }},
        {"ScrollRect", [](GameObject& root) {
             auto* scroll = F::Child(&root, "Scroll")->GetComponent<ScrollRect>();
             EXPECT_EQ(scroll->Content(), F::Child(&root, "Scroll/Items")->GetTransform());
             // The viewport path names the object that carries the scroll component itself.
             EXPECT_EQ(scroll->Viewport(), F::Child(&root, "Scroll")->GetTransform());
             EXPECT_EQ(scroll->MovementType(), ScrollMovementType::Clamped);
             EXPECT_FALSE(scroll->Horizontal());
             // Only the horizontal flag is written, as false; the vertical one keeps its default
             // of true.
             EXPECT_TRUE(scroll->Vertical());
         }},
    };
    return rows;
}

// Besides the shared table this pins the panel's local position. Its anchors and pivot are all at
// the bottom-left, so the anchored position (10, 20) is added to that corner: -500 + 10 = -490 and
// -1000 + 20 = -980.
TEST_F(UiContentFixture, TemplatesAuthorEveryUiComponent) {
    Write("templates/Popup.template.json", PopupTemplate);
    GameObject* root = content.LoadTemplate("Popup");
    for (const FieldRow& row : FieldRows()) {
        // Adds the row's name to each failure message, since the checks share one test and would
        // otherwise be hard to tell apart.
        SCOPED_TRACE(row.name);
        row.check(*root);
    }
    // In the store the root keeps its authored 1000 x 2000 rectangle, bottom-left at (-500, -1000).
    EXPECT_EQ(glm::vec2(Child(root, "Panel")->GetTransform()->LocalPosition()), glm::vec2(-490, -980));
}

// Runs the shared table on a copy, passing the copy as the root so that each reference is compared
// with objects inside it. The last two checks cover what enabling adds. The slider fills from
// bottom to top, so 7 of 10 shows as 0.7 in the y anchor, and the dropdown writes option 1 into
// its caption.
TEST_F(UiContentFixture, AnInstantiatedCopyKeepsTheFieldsAndPointsIntoItself) {
    Write("templates/Popup.template.json", PopupTemplate);
    GameObject* original = content.LoadTemplate("Popup");
    // Made before the copy is instantiated, as in the other tests here that copy a template.
    scenes.CreateScene("Screens");
    GameObject* copy = GameObject::Instantiate(*original);
    for (const FieldRow& row : FieldRows()) {
        SCOPED_TRACE(row.name);
        row.check(*copy);
    }
    // Enabling brings the authored values into step: the fill shows 7 of 10, the caption the option.
    auto* fill = dynamic_cast<RectTransform*>(Child(copy, "Volume/Fill")->GetTransform());
    EXPECT_NEAR(fill->AnchorMax().y, 0.7f, 1e-6f);
    EXPECT_EQ(Child(copy, "Quality/Caption")->GetComponent<Text>()->GetText(), "Medium");
}

TEST_F(UiContentFixture, AnAuthoredDropdownValueOutsideItsOptionsIsClampedOnEnable) {
    // The JSON gives the root no name, yet the caption reference starts with "Menu", so the root
    // must take its name from the template file.
    Write("templates/Menu.template.json", R"({"components": [{"type": "RectTransform"},
        {"type": "Dropdown", "_value": 9, "_options": ["A", "B"], "_caption": "Menu/Caption"}],
        "children": [{"name": "Caption", "components": [{"type": "Text"}]}]})");
    scenes.CreateScene("Screens");
    GameObject* copy = GameObject::Instantiate(*content.LoadTemplate("Menu"));
    // Index 9 is past the end of two options, so it becomes the last valid index, 1. The caption
    // must follow the clamped value.
    EXPECT_EQ(copy->GetComponent<Dropdown>()->Value(), 1);
    EXPECT_EQ(Child(copy, "Caption")->GetComponent<Text>()->GetText(), "B");
}

// The badge turns about its top-left corner and the fill keeps the default pivot, so their local
// rectangles differ even though they cover the same area. World corners are compared for that
// reason. With anchors from 0 to 1 and a zero size delta, the fill should match the 120 x 60 badge
// on all four corners.
TEST_F(UiContentFixture, AStretchedChildCoversItsAuthoredParentWhateverThePivots) {
    Write("templates/Badge.template.json", R"({"components": [{"type": "RectTransform",
        "_pivot": {"x": 0, "y": 1}, "_sizeDelta": {"x": 120, "y": 60}, "_anchoredPosition": {"x": 30, "y": 40}}],
        "children": [{"name": "Fill", "components": [{"type": "RectTransform",
            "_anchorMin": {"x": 0, "y": 0}, "_anchorMax": {"x": 1, "y": 1}, "_sizeDelta": {"x": 0, "y": 0}}]}]})");
    scenes.CreateScene("Screens");
    GameObject* original = content.LoadTemplate("Badge");
    // Covers the template as loaded and a copy in a scene, because the rectangles are needed in
    // both states.
    for (GameObject* badge : {original, GameObject::Instantiate(*original)}) {
        const auto expected = badge->GetComponent<RectTransform>()->GetWorldCorners();
        const auto corners = Child(badge, "Fill")->GetComponent<RectTransform>()->GetWorldCorners();
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(corners[i].x, expected[i].x) << badge->Name() << " corner " << i;
            EXPECT_FLOAT_EQ(corners[i].y, expected[i].y) << badge->Name() << " corner " << i;
        }
    }
}

// Each row gives a case name, the JSON of one component, the path to the offending value and the
// message text. The paths start with /components/0 because the component stands alone in its list,
// and a nested value adds its member name, as in /_sizeDelta/x. Values that parse but are refused
// by a setter, such as a scale factor of 0, are reported at the field's path too. References start
// with "Bad", the name of the object under test, so "Bad" itself is found but lacks the needed
// component.
TEST_F(UiContentFixture, AWrongFieldFailsWithTheFileAndPath) {
    const Tarnvale::Testing::BadComponentsRow rows[] = {
        {"integer as text", R"({"type": "Canvas", "_sortingOrder": "high"})", "/components/0/_sortingOrder",
         "expected an integer"},
        {"unknown enum name", R"({"type": "Canvas", "_renderMode": "Overlay"})", "/components/0/_renderMode",
         "expected one of ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace"},
        {"enum as number", R"({"type": "Image", "_type": 1})", "/components/0/_type", "expected one of Simple"},
        {"value a setter rejects", R"({"type": "CanvasScaler", "_scaleFactor": 0})", "/components/0/_scaleFactor",
         "CanvasScaler scale factor must be above 0"},
        {"grid constraint count below one", R"({"type": "GridLayoutGroup", "_constraintCount": 0})",
         "/components/0/_constraintCount", "GridLayoutGroup constraint count must be at least 1"},
        {"bad colour", R"({"type": "Image", "_color": "#GG0000"})", "/components/0/_color", "expected a colour"},
        {"vector as number", R"({"type": "RectTransform", "_pivot": 3})", "/components/0/_pivot",
         "expected an object with x, y"},
        {"vector member as text", R"({"type": "RectTransform", "_sizeDelta": {"x": "wide"}})",
         "/components/0/_sizeDelta/x", "expected a number"},
        {"text as number", R"({"type": "Text", "_text": 5})", "/components/0/_text", "expected a string"},
        {"nested record member", R"({"type": "Button", "_colors": {"pressed": 3}})", "/components/0/_colors/pressed",
         "expected a colour"},
        {"unknown field", R"({"type": "Button", "_onClick": 1})", "/components/0/_onClick",
         "Button has no field '_onClick'"},
        {"missing reference", R"({"type": "Slider", "_fillRect": "Bad/Nowhere"})", "/components/0/_fillRect",
         "no object at path 'Bad/Nowhere'"},
        {"reference of the wrong type", R"({"type": "ScrollRect", "_content": "Bad"})", "/components/0/_content",
         "object 'Bad' has no component of the expected type"},
        {"camera without a camera", R"({"type": "Canvas", "_worldCamera": "Bad"})", "/components/0/_worldCamera",
         "object 'Bad' has no camera"},
        {"raycaster has no fields", R"({"type": "GraphicRaycaster", "_blocking": 1})", "/components/0/_blocking",
         "GraphicRaycaster has no field '_blocking'"},
    };
    // The fixture is passed as the content folder, so the rows are tried with the component types
    // registered in its constructor.
    Tarnvale::Testing::ExpectBadComponents(*this, rows);
}

} // namespace

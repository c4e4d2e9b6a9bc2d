/*
 * Builds the whole demo screen under a new Canvas child when the component starts, from small
 * helpers that each add one object or graphic. Text and the map's name come from the reflected
 * fields, which must be set before Start, as they are read once there. Afterwards button presses
 * update the status label through a subscription, and the stick feeds a mover added to the
 * player's object.
 */
#include "tests/app/demo/DemoHud.h"

#include "tests/app/demo/DemoJoystick.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tarnvale::App {

namespace {

using Engine::Color;
using glm::vec2;

// Positions and sizes in Start are written against this 1280 by 720 layout.
constexpr vec2 kReferenceResolution{1280.0f, 720.0f};
constexpr Color kPanelColor{0.06f, 0.07f, 0.09f, 0.78f};
constexpr Color kButtonColor{0.25f, 0.56f, 0.31f, 1.0f};
constexpr Color kStickBaseColor{1.0f, 1.0f, 1.0f, 0.16f};
constexpr Color kStickKnobColor{1.0f, 1.0f, 1.0f, 0.55f};

// Equal anchors pin the rect to one point of the parent, and sizeDelta is then its size. With
// stretched anchors sizeDelta is added to the parent's size, so a negative value makes an inset.
Engine::RectTransform* MakeRect(Engine::GameObject* parent, const char* name, vec2 anchorMin, vec2 anchorMax,
                                vec2 pivot, vec2 position, vec2 sizeDelta) {
    Engine::GameObject* object = parent->CreateChild(name);
    auto* rect = object->AddComponent<Engine::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(sizeDelta);
    rect->SetAnchoredPosition(position);
    return rect;
}

Engine::Text* MakeText(Engine::RectTransform* rect, const std::string& text, int size, Engine::TextAnchor alignment) {
    auto* label = rect->GetGameObject()->AddComponent<Engine::Text>();
    label->SetFontSize(size);
    label->SetAlignment(alignment);
    label->SetColor(Color::White());
    label->SetText(text);
    // A label lies over its button or panel, so it must not take the pointer from the graphic
    // beneath.
    label->SetRaycastTarget(false);
    return label;
}

Engine::Image* MakeImage(Engine::RectTransform* rect, const Color& color, const char* sprite) {
    auto* image = rect->GetGameObject()->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetSpriteName(sprite);
    return image;
}

} // namespace

const Engine::FieldList<DemoHud>& DemoHud::Fields() {
    static const Engine::FieldList<DemoHud> fields = Engine::FieldList<DemoHud>("DemoHud")
        .Field("_title", &DemoHud::_title)
        .Field("_resources", &DemoHud::_resources)
        .Field("_buttonLabel", &DemoHud::_buttonLabel)
        .Field("_player", &DemoHud::_player)
        .Field("_minimap", &DemoHud::_minimap);
    return fields;
}

// Copies the authored fields only. The joystick, status label, press count and subscriptions
// belong to the screen one instance built, so a copy begins with their defaults and builds its own
// in Start.
DemoHud::DemoHud(const DemoHud& other)
    : Component(other), _title(other._title), _resources(other._resources), _buttonLabel(other._buttonLabel),
      _player(other._player), _minimap(other._minimap) {}

void DemoHud::Start() {
    Engine::GameObject* canvasObject = GetGameObject()->CreateChild("Canvas");
    canvasObject->AddComponent<Engine::RectTransform>();
    canvasObject->AddComponent<Engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<Engine::CanvasScaler>();
    scaler->SetScaleMode(Engine::CanvasScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(kReferenceResolution);
    scaler->SetMatchWidthOrHeight(0.5f);
    canvasObject->AddComponent<Engine::GraphicRaycaster>();

    // Pinned to the top left corner, with negative y pointing down: 24 units in from both edges.
    // The title inside is stretched with {-40, -24}, which gives 500 by 108 within the panel's 540
    // by 132.
    auto* panel = MakeRect(canvasObject, "TopPanel", {0, 1}, {0, 1}, {0, 1}, {24, -24}, {540, 132});
    MakeImage(panel, kPanelColor, "Rounded");
    MakeText(MakeRect(panel->GetGameObject(), "Title", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -24}), _title, 36,
             Engine::TextAnchor::UpperLeft);
    MakeText(MakeRect(panel->GetGameObject(), "Resources", {0, 0}, {1, 0}, {0, 0}, {20, 14}, {-40, 36}), _resources, 26,
             Engine::TextAnchor::LowerLeft);

    auto* buttonRect = MakeRect(canvasObject, "BuildButton", {1, 0}, {1, 0}, {1, 0}, {-36, 36}, {280, 112});
    auto* button = buttonRect->GetGameObject()->AddComponent<Engine::Button>();
    // MakeImage returns the graphic it adds, so the same image is both the button's face and its
    // target graphic.
    button->SetTargetGraphic(MakeImage(buttonRect, kButtonColor, "Rounded"));
    MakeText(MakeRect(buttonRect->GetGameObject(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), _buttonLabel,
             44, Engine::TextAnchor::MiddleCenter);
    _status = MakeText(MakeRect(canvasObject, "Status", {1, 0}, {1, 0}, {1, 0}, {-36, 160}, {520, 40}),
                       "Tap " + _buttonLabel + " to raise a wall", 26, Engine::TextAnchor::LowerRight);
    // The handler captures this and writes to _status, so the subscription is held in
    // _subscriptions and ended in OnDestroy.
    _subscriptions.Add(button->OnClickAsObservable().Subscribe([this](const Engine::Unit&) {
        ++_buildCount;
        _status->SetText("Walls raised: <color=#64D772>" + std::to_string(_buildCount) + "</color>");
    }));

    auto* stick = MakeRect(canvasObject, "Joystick", {0, 0}, {0, 0}, {0.5f, 0.5f}, {150, 150}, {200, 200});
    MakeImage(stick, kStickBaseColor, "Circle");
    _joystick = stick->GetGameObject()->AddComponent<DemoJoystick>();
    auto* knob = MakeRect(stick->GetGameObject(), "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 90});
    // The knob covers the middle of the stick. With its raycast off, a press there lands on the
    // base, whose object carries the DemoJoystick.
    MakeImage(knob, kStickKnobColor, "Circle")->SetRaycastTarget(false);
    _joystick->SetKnob(knob);
    if (!_minimap.empty()) {
        auto* frame = MakeRect(canvasObject, "MapFrame", {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {212, 212});
        MakeImage(frame, kPanelColor, "Rounded");
        // Stretched with -12 on both axes, the map is 200 by 200 inside the 212 frame, leaving a
        // border of 6 on each side.
        MakeImage(MakeRect(frame->GetGameObject(), "Map", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-12, -12}), Color::White(),
                  _minimap.c_str())
            ->SetRaycastTarget(false);
    }
    // A scene without a player still gets a working stick; only the mover is left out.
    if (_player)
        _player->GetGameObject()->AddComponent<DemoPlayerMover>()->SetJoystick(_joystick);
}

void DemoHud::OnDestroy() { _subscriptions.Dispose(); }

} // namespace Tarnvale::App

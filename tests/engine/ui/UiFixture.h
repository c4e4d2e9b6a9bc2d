#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestDriver.h"

namespace Engine::UiTest {

/// A live scene with an overlay screen of 1000 x 2000 pixels, and helpers to build UI trees.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() : _scene(_scenes.CreateScene("Ui")), _driver(_events) { Canvas::SetScreenSize({1000, 2000}); }
    ~UiFixture() override = default;

    /// A root object with a RectTransform, a Canvas and (unless `raycaster` is false) a raycaster.
    Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, bool raycaster = true) {
        GameObject* object = _scene->CreateGameObject(name);
        object->AddComponent<RectTransform>();
        auto* canvas = object->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        if (raycaster)
            object->AddComponent<GraphicRaycaster>();
        return canvas;
    }

    /// A child with a RectTransform placed by `anchoring`.
    static RectTransform* MakeRect(Component* parent, const std::string& name, const RectAnchoring& anchoring = {}) {
        GameObject* object = parent->GetGameObject()->CreateChild(name);
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetAnchoring(anchoring);
        return rect;
    }

    /// A child rectangle with an Image, centred at `centre` (parent units from its centre).
    static Image* MakeImage(Component* parent, const std::string& name, glm::vec2 centre, glm::vec2 size) {
        RectTransform* rect = MakeRect(parent, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, size});
        return rect->GetGameObject()->AddComponent<Image>();
    }

    static RectAnchoring Stretch() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }

    SceneManager _scenes;
    Scene* _scene;
    EventSystem _events;
    UiTestDriver _driver;
};

} // namespace Engine::UiTest

namespace Engine::UiTest {

/// An orthographic camera looking along +Z from `position`, `halfHeight` world units above and
/// below its axis, rendering into `pixels`.
class OrthoTestCamera : public ICanvasCamera {
public:
    OrthoTestCamera(glm::vec3 position, float halfHeight, glm::vec2 pixels)
        : _position(position), _halfHeight(halfHeight), _pixels(pixels) {}

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const override {
        const glm::vec3 local = world - _position;
        return {(local.x / HalfWidth() + 1) * 0.5f * _pixels.x, (local.y / _halfHeight + 1) * 0.5f * _pixels.y, local.z};
    }
    void ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const override {
        origin = ViewportToWorldPoint({screen.x / _pixels.x, screen.y / _pixels.y, 0});
        direction = {0, 0, 1};
    }
    glm::vec3 ViewportToWorldPoint(const glm::vec3& v) const override {
        return _position + glm::vec3((v.x * 2 - 1) * HalfWidth(), (v.y * 2 - 1) * _halfHeight, v.z);
    }
    glm::quat Rotation() const override { return glm::quat(1, 0, 0, 0); }
    glm::vec2 PixelSize() const override { return _pixels; }

private:
    float HalfWidth() const { return _halfHeight * _pixels.x / _pixels.y; }
    glm::vec3 _position;
    float _halfHeight;
    glm::vec2 _pixels;
};

} // namespace Engine::UiTest

/*
 * Gives render tests a scene to build in and a vector comparison with a tolerance. Screen size and
 * blend override are static engine state, so the fixture sets the first when it is built and
 * clears the second when it goes.
 */
#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/SceneManager.h"

namespace Tarnvale::Testing {

/// A live scene to put render components in; the screen is 1280 x 720 while it lives.
struct RenderFixture {
    Engine::SceneManager scenes;
    // Declared after scenes, because its initializer uses it.
    Engine::Scene* scene = scenes.CreateScene("Render");

    RenderFixture() { Engine::Camera::SetScreenSize({1280.0f, 720.0f}); }
    // An override set by one test would otherwise carry over into the next.
    ~RenderFixture() { Engine::CameraBrain::SetBlendOverride(nullptr); }

    Engine::GameObject* Object(const char* name, glm::vec3 position = glm::vec3(0.0f),
                               glm::vec3 euler = glm::vec3(0.0f)) {
        Engine::GameObject* object = scene->CreateGameObject(name);
        object->GetTransform()->SetPosition(position);
        object->GetTransform()->SetRotation(Engine::Rotation::Euler(euler));
        return object;
    }
};

// Compares component by component, so a failure shows which axis is off.
inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace Tarnvale::Testing

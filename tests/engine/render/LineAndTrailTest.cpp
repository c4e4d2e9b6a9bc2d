/*
 * Checks the two components that hold a row of points: a trail that records where its object has
 * been, and a line whose points are set by the caller. A trail changes when Simulate is called,
 * which adds the object's current position if it has moved far enough and drops points that are
 * too old. A line interpolates width and colour from start to end, and can read its points as
 * local or world positions.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;
using Tarnvale::Testing::RenderFixture;

namespace {

TEST(TrailRenderer, AddsAPointEachTimeTheObjectMovesFarEnough) {
    RenderFixture f;
    auto* trail = f.Object("Arrow")->AddComponent<TrailRenderer>();
    trail->SetMinVertexDistance(0.5f);
    // The first call records the starting point, which is why the final count is 2 with just one
    // accepted move.
    trail->Simulate(0.1f);
    trail->GetTransform()->SetPosition({0.2f, 0, 0});
    trail->Simulate(0.1f); // too close to the last point
    trail->GetTransform()->SetPosition({1, 0, 0});
    trail->Simulate(0.1f);
    ASSERT_EQ(trail->PositionCount(), 2);
    EXPECT_EQ(trail->GetPosition(1), glm::vec3(1, 0, 0));
}

TEST(TrailRenderer, PointsOlderThanItsTimeDropOff) {
    RenderFixture f;
    auto* trail = f.Object("Arrow")->AddComponent<TrailRenderer>();
    trail->SetTime(0.25f);
    for (int i = 0; i < 10; ++i) {
        trail->GetTransform()->SetPosition({float(i), 0, 0});
        trail->Simulate(0.1f);
    }
    // Points of the last 0.25 s: ages 0, 0.1 and 0.2.
    ASSERT_EQ(trail->PositionCount(), 3);
    // Index 0 is the oldest point left. The object was at 7, 8 and 9 in the last three steps.
    EXPECT_EQ(trail->GetPosition(0), glm::vec3(7, 0, 0));
}

TEST(TrailRenderer, StopsAddingWhenNotEmittingAndClears) {
    RenderFixture f;
    auto* trail = f.Object("Arrow")->AddComponent<TrailRenderer>();
    trail->Simulate(0.1f);
    trail->SetEmitting(false);
    trail->GetTransform()->SetPosition({5, 0, 0});
    // The move of 5 units would normally add a point, so the count staying at 1 is due to emitting
    // being off.
    trail->Simulate(0.1f);
    EXPECT_EQ(trail->PositionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
    EXPECT_THROW(trail->GetPosition(0), ArgumentOutOfRangeException);
}

TEST(LineRenderer, KeepsItsPointsAndBlendsWidthAndColourAlongThem) {
    RenderFixture f;
    auto* line = f.Object("Rope", {0, 1, 0})->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    line->SetStartWidth(1.0f);
    line->SetEndWidth(0.0f);
    line->SetStartColor(Color(1, 0, 0, 1));
    line->SetEndColor(Color(0, 0, 1, 1));
    EXPECT_EQ(line->PositionCount(), 3);
    // The position along the line is a fraction from 0 to 1: 1 + (0 - 1) * 0.25 = 0.75.
    EXPECT_FLOAT_EQ(line->WidthAt(0.25f), 0.75f);
    EXPECT_EQ(line->ColorAt(0.5f), Color(0.5f, 0, 0.5f, 1));
    line->SetUseWorldSpace(false);
    // In local space the object's position (0, 1, 0) is added to the point (2, 0, 0).
    EXPECT_EQ(line->WorldPosition(2), glm::vec3(2, 1, 0));
    line->SetPositionCount(1);
    // Setting a point does not grow the line: with a count of 1, index 0 is the last valid one.
    EXPECT_THROW(line->SetPosition(1, {0, 0, 0}), ArgumentOutOfRangeException);
    EXPECT_THROW(line->SetPositionCount(-1), ArgumentOutOfRangeException);
}

} // namespace

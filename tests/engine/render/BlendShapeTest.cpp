/*
 * Checks how blend shape weights change the shape a MeshRenderer draws. Weight 1 squashes the
 * shape vertically toward its base through BlendShapeMatrix, while weight 0 is stored without
 * affecting the matrix. The table gives the expected height of the top for several primitives, and
 * a separate test covers clamping and unknown indexes.
 */
#include <string>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;
using Tarnvale::Testing::RenderFixture;

namespace {

struct FlattenCase {
    std::string name;
    PrimitiveType shape;
    // A percentage: 0 leaves the shape as it is and 100 is the most it can be flattened.
    float weight;
    // Base and top are heights in the shape's own space. They differ by primitive: the cone starts
    // at 0, the capsule spans -1 to 1.
    float base;
    float top;
    float flattenedTop;
};

class BlendShapeFlatten : public ::testing::TestWithParam<FlattenCase> {
protected:
    RenderFixture fixture;
};

TEST_P(BlendShapeFlatten, ShapeOneFlattensTheDrawnShapeTowardItsBase) {
    const auto& c = GetParam();
    auto* renderer = fixture.Object("Blob")->AddComponent<MeshRenderer>();
    renderer->SetShape(c.shape);
    renderer->SetBlendShapeWeight(1, c.weight);
    const glm::mat4 m = renderer->BlendShapeMatrix();
    // The points lie off the vertical axis, so a scale applied sideways would show up in x.
    EXPECT_NEAR((m * glm::vec4(0.3f, c.base, 0.2f, 1)).y, c.base, 1e-5f) << "the base stays put";
    EXPECT_NEAR((m * glm::vec4(0.3f, c.top, 0.2f, 1)).y, c.flattenedTop, 1e-5f);
    EXPECT_NEAR((m * glm::vec4(0.3f, c.top, 0.2f, 1)).x, 0.3f, 1e-5f) << "only the height changes";
}

// The expected top is base + (top - base) * (1 - weight / 100), with the factor held at 0.01 or
// more. CapsuleQuarter gives -1 + 2 * 0.75 = 0.5, and a full sphere gives -0.5 + 0.01 = -0.49. A
// weight of 250 counts as 100.
INSTANTIATE_TEST_SUITE_P(Shapes, BlendShapeFlatten,
                         ::testing::Values(FlattenCase{"SphereUntouched", PrimitiveType::Sphere, 0, -0.5f, 0.5f, 0.5f},
                                           FlattenCase{"SphereHalf", PrimitiveType::Sphere, 50, -0.5f, 0.5f, 0},
                                           FlattenCase{"SphereFullKeepsASliver", PrimitiveType::Sphere, 100, -0.5f,
                                                       0.5f, -0.49f},
                                           FlattenCase{"CapsuleQuarter", PrimitiveType::Capsule, 25, -1, 1, 0.5f},
                                           FlattenCase{"ConeHalfFromItsBase", PrimitiveType::Cone, 50, 0, 1, 0.5f},
                                           FlattenCase{"AboveHundredClamps", PrimitiveType::Box, 250, -0.5f, 0.5f,
                                                       -0.49f}),
                         [](const auto& info) { return info.param.name; });

TEST(BlendShapeWeights, TwoShapesClampedAndOthersIgnored) {
    RenderFixture fixture;
    auto* renderer = fixture.Object("Blob")->AddComponent<MeshRenderer>();
    renderer->SetBlendShapeWeight(0, 30);
    renderer->SetBlendShapeWeight(1, -5);
    // Indexes 2 and -1 do not exist; setting them is ignored rather than an error, and reading
    // index 2 gives 0.
    renderer->SetBlendShapeWeight(2, 70);
    renderer->SetBlendShapeWeight(-1, 70);
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 30);
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(1), 0);
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(2), 0);
    EXPECT_EQ(renderer->BlendShapeMatrix(), glm::mat4(1.0f)) << "shape 0 alone leaves the drawn shape";
}

} // namespace

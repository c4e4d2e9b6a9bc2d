/*
 * Checks how renderers share a material and how one of them gets its own copy. SetSharedMaterial
 * assigns a material that several renderers can draw with, while GetMaterial gives an instance
 * private to the renderer, copied from the shared one. DrawnMaterial tells which of the two is in
 * use. Swapping the shared material puts it back in use until GetMaterial is called again, and the
 * tests also check that repeating this does not allocate.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/CountingNew.h"

using namespace Engine;
using Tarnvale::Testing::RenderFixture;

namespace {

std::shared_ptr<Material> Tinted(const Color& color) {
    auto material = std::make_shared<Material>();
    material->SetColor(color);
    return material;
}

TEST(MaterialProperties, ANameIsOneIdAndAnUnsetPropertyGivesTheFallback) {
    EXPECT_EQ(Material::PropertyToId("_Size"), Material::SizeId);
    EXPECT_NE(Material::PropertyToId("_Glow"), Material::SizeId);
    Material material;
    EXPECT_FALSE(material.HasFloat(Material::SizeId));
    // The fallback is returned without being stored, so a property set to the same value can still
    // be told apart with HasFloat.
    EXPECT_EQ(material.GetFloat(Material::SizeId, 7.0f), 7.0f);
    material.SetFloat(Material::SizeId, 0.25f);
    material.SetFloat(Material::SizeId, 0.5f);
    EXPECT_EQ(material.GetFloat(Material::SizeId), 0.5f) << "a second set replaces the first";
}

TEST(MaterialInstance, ARenderersOwnMaterialLeavesTheSharedOneAndItsNeighboursAlone) {
    RenderFixture fixture;
    const auto green = Tinted(Color(0, 1, 0, 1));
    auto* a = fixture.Object("A")->AddComponent<MeshRenderer>();
    auto* b = fixture.Object("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(green);
    b->SetSharedMaterial(green);

    // This first call creates the instance and makes the renderer draw with it; later calls return
    // the same object, so the reference stays usable.
    Material& own = a->GetMaterial();
    EXPECT_EQ(&own, &a->GetMaterial()) << "one instance per renderer";
    EXPECT_EQ(own.GetColor(), green->GetColor()) << "it starts as a copy";
    own.SetFloat(Material::SizeId, 0.5f);
    own.SetColor(Color(1, 0, 0, 1));
    EXPECT_EQ(a->DrawnMaterial(), &own);
    EXPECT_EQ(a->DrawColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(b->DrawnMaterial(), green.get());
    EXPECT_FALSE(green->HasFloat(Material::SizeId));
    EXPECT_EQ(green->GetColor(), Color(0, 1, 0, 1));

    // Copying the component takes the shared material, so the copy is green and not the red of a's
    // instance.
    auto* copied = fixture.Object("C")->AddComponent<MeshRenderer>(*a);
    EXPECT_EQ(copied->DrawnMaterial(), green.get()) << "a copy shares the material, not the instance";
}

TEST(MaterialInstance, ASwappedSharedMaterialIsDrawnAndTheInstanceTakesItsLookWithoutAllocating) {
    RenderFixture fixture;
    const auto idle = Tinted(Color(0, 0.5f, 0, 1));
    const auto active = Tinted(Color(0.4f, 1, 0.4f, 1));
    auto* pool = fixture.Object("Pool")->AddComponent<MeshRenderer>();
    pool->SetSharedMaterial(idle);
    pool->GetMaterial().SetFloat(Material::SizeId, 1.0f);

    pool->SetSharedMaterial(active);
    EXPECT_EQ(pool->DrawnMaterial(), active.get()) << "the swap shows at once";
    // Warm once through both materials, then swap back and forth as a pool's tick does.
    pool->GetMaterial().SetFloat(Material::SizeId, 0.8f);
    pool->SetSharedMaterial(idle);
    pool->GetMaterial().SetFloat(Material::SizeId, 0.8f);
    // Counting starts when this object is built, so it has to come after the warm-up, whose first
    // uses may allocate.
    const Tarnvale::Testing::AllocationCounter allocations;
    for (int tick = 0; tick < 10; ++tick) {
        // Even ticks take active and odd ones idle. The warm-up ended on idle, so tick 0 is
        // already a real swap, and tick 9 ends on idle with a size of 0.9.
        pool->SetSharedMaterial(tick % 2 ? idle : active);
        pool->GetMaterial().SetFloat(Material::SizeId, 0.1f * static_cast<float>(tick));
    }
    EXPECT_EQ(allocations.Count(), 0u);
    // The colour comes from the last swap and the size from the last set, so both must have
    // reached the instance being drawn.
    EXPECT_EQ(pool->DrawColor(), idle->GetColor());
    EXPECT_FLOAT_EQ(pool->DrawnMaterial()->GetFloat(Material::SizeId), 0.9f);

    MeshRenderer* bare = fixture.Object("Bare")->AddComponent<MeshRenderer>();
    bare->GetMaterial().SetFloat(Material::SizeId, 0.3f);
    EXPECT_EQ(bare->DrawColor(), Color::White()) << "without a shared material the instance is white";
}

} // namespace

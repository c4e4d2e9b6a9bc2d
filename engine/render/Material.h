#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/ui/Color.h"

namespace Engine {

/// How a surface looks, shared by the renderers that use it (a data asset authored in
/// data/**/<Name>.asset.json, or made in code). Shapes are lit flat: base colour times the light,
/// plus emission. As a skybox, the sky colours paint a vertical gradient behind the world.
///
/// Named float properties ("_Size") are set by code on a renderer's own instance
/// (MeshRenderer::GetMaterial) and read by the window; a name becomes an id once (PropertyToId).
class Material : public DataAsset {
public:
    /// The id of a float property name; the same name always gives the same id. Main thread.
    static int PropertyToId(std::string_view name);
    /// The drawn shape's scale across its base (x and z, about its origin) while it is set: 1 is
    /// the authored size, 0 draws nothing.
    static const int SizeId;

    /// Sets a float property; a new name costs one allocation, a known one none.
    void SetFloat(int id, float value);
    /// The property's value, or `fallback` when it was never set.
    float GetFloat(int id, float fallback = 0.0f) const;
    bool HasFloat(int id) const;
    /// Takes the look of `other` (colours and float properties), not its name or GUID.
    void CopyLookFrom(const Material& other);

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    /// Light the surface gives off regardless of lights (black: none).
    const Color& EmissionColor() const { return _emissionColor; }
    void SetEmissionColor(const Color& color) { _emissionColor = color; }

    const Color& SkyTopColor() const { return _skyTopColor; }
    void SetSkyTopColor(const Color& color) { _skyTopColor = color; }
    const Color& SkyHorizonColor() const { return _skyHorizonColor; }
    void SetSkyHorizonColor(const Color& color) { _skyHorizonColor = color; }
    const Color& GroundColor() const { return _groundColor; }
    void SetGroundColor(const Color& color) { _groundColor = color; }

    static const FieldList<Material>& Fields();

private:
    Color _color = Color::White();
    Color _emissionColor = Color::Black();
    Color _skyTopColor{0.32f, 0.55f, 0.85f, 1.0f};
    Color _skyHorizonColor{0.78f, 0.86f, 0.93f, 1.0f};
    Color _groundColor{0.35f, 0.33f, 0.30f, 1.0f};
    std::vector<std::pair<int, float>> _floats;
};

} // namespace Engine

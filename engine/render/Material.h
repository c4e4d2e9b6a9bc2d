#pragma once

#include <memory>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/ui/Color.h"

namespace Engine {

/// How a surface looks, shared by the renderers that use it (a data asset authored in
/// data/**/<Name>.asset.json, or made in code). Shapes are lit flat: base colour times the light,
/// plus emission. As a skybox, the sky colours paint a vertical gradient behind the world.
class Material : public DataAsset {
public:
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
};

} // namespace Engine

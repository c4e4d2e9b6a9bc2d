#pragma once

#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/ui/Color.h"

namespace Engine {

/// A post-processing volume: its effects reach the picture with its weight (0: none, 1: full).
/// The one effect offered is a colour filter with a vignette, blended by the weight.
class PostProcessVolume : public Component {
public:
    PostProcessVolume() = default;
    PostProcessVolume(const PostProcessVolume& other) = default;
    ~PostProcessVolume() override;

    /// Clamped to 0..1.
    float Weight() const { return _weight; }
    void SetWeight(float weight);
    bool IsGlobal() const { return _isGlobal; }
    void SetIsGlobal(bool value) { _isGlobal = value; }
    /// Higher priority volumes apply over lower ones.
    float Priority() const { return _priority; }
    void SetPriority(float priority) { _priority = priority; }
    /// The colour the picture is multiplied with at full weight.
    const Color& ColorFilter() const { return _colorFilter; }
    void SetColorFilter(const Color& color) { _colorFilter = color; }
    /// How dark the corners get at full weight (0..1).
    float Vignette() const { return _vignette; }
    void SetVignette(float amount) { _vignette = amount; }

    static const std::vector<PostProcessVolume*>& ActiveVolumes();
    static const FieldList<PostProcessVolume>& Fields();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _weight = 1.0f;
    bool _isGlobal = true;
    float _priority = 0.0f;
    Color _colorFilter = Color::White();
    float _vignette = 0.0f;
};

} // namespace Engine

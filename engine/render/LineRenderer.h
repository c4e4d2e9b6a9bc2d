#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/ui/Color.h"

namespace Engine {

/// A polyline of points drawn as a camera-facing strip, its width and colour running from the
/// start values at the first point to the end values at the last. Points are in world space, or
/// in the object's local space when UseWorldSpace is off.
class LineRenderer : public Component {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer& other) = default;
    ~LineRenderer() override;

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    /// Resizes the point list (new points at the origin); negative counts fail.
    void SetPositionCount(int count);
    /// Throws ArgumentOutOfRangeException outside 0..PositionCount-1.
    glm::vec3 GetPosition(int index) const;
    void SetPosition(int index, const glm::vec3& position);
    /// Replaces every point (PositionCount becomes the list's size).
    void SetPositions(const std::vector<glm::vec3>& positions);
    /// A point in world space.
    glm::vec3 WorldPosition(int index) const;

    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool value) { _useWorldSpace = value; }
    bool Loop() const { return _loop; }
    void SetLoop(bool value) { _loop = value; }
    float StartWidth() const { return _startWidth; }
    void SetStartWidth(float width) { _startWidth = width; }
    float EndWidth() const { return _endWidth; }
    void SetEndWidth(float width) { _endWidth = width; }
    const Color& StartColor() const { return _startColor; }
    void SetStartColor(const Color& color) { _startColor = color; }
    const Color& EndColor() const { return _endColor; }
    void SetEndColor(const Color& color) { _endColor = color; }
    /// Width and colour at `t` along the line (0 = first point, 1 = last).
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    static const std::vector<LineRenderer*>& ActiveLines();
    static const FieldList<LineRenderer>& Fields();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<glm::vec3> _positions;
    bool _useWorldSpace = true;
    bool _loop = false;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    Color _startColor = Color::White();
    Color _endColor = Color::White();
};

} // namespace Engine

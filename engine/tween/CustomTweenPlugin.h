#pragma once

#include <glm/glm.hpp>

namespace Engine {

/// The values of a custom 3D tween as its plugin reads and sets them.
struct CustomTweenValues {
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    glm::vec3 change{0.0f};
};

/// The value operations of a custom 3D tween (Tweens::ToCustom with a plugin). One shared,
/// stateless instance per kind of value, outliving every tween that uses it; called on the main
/// thread when the tween starts, at every step and from Tween::From. The base forms are the plain
/// 3D-vector behaviour, so a plugin overrides only what differs.
class ICustomTweenPlugin {
public:
    virtual ~ICustomTweenPlugin() = default;

    /// The value at eased time `easedT`; `option` is the tween's plugin option.
    virtual glm::vec3 EvaluateAndApply(const CustomTweenValues& values, float option, float easedT) const = 0;

    /// From(isRelative): the old end becomes the start (plus `current` when relative) and
    /// `current` becomes the end. Returns the value the setter is called with (the start).
    virtual glm::vec3 SetFrom(CustomTweenValues& values, const glm::vec3& current, bool isRelative) const {
        values.start = isRelative ? values.end + current : values.end;
        values.end = current;
        return values.start;
    }
    /// From(fromValue, ...): the start becomes `fromValue`, or the old start plus it when relative.
    /// True when the setter is to be called with `fromValue` now.
    virtual bool SetFrom(CustomTweenValues& values, const glm::vec3& fromValue, bool setImmediately, bool isRelative) const {
        values.start = isRelative ? values.start + fromValue : fromValue;
        return setImmediately;
    }
    /// The start a tween takes from its getter's value.
    virtual glm::vec3 ConvertToStartValue(const glm::vec3& value) const { return value; }
    /// A relative tween's end, once its start is known.
    virtual void SetRelativeEndValue(CustomTweenValues& values) const { values.end = values.start + values.change; }
    /// The change, once start and end are known.
    virtual void SetChangeValue(CustomTweenValues& values) const { values.change = values.end - values.start; }
};

} // namespace Engine

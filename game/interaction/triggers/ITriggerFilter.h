#pragma once

namespace Tarnvale::Gameplay::Interaction {

/// Decides whether a trigger counts an object at all. Asked on every collider enter.
template <typename T>
class ITriggerFilter {
public:
    virtual ~ITriggerFilter() = default;
    /// True lets the object be counted.
    virtual bool ShouldPassObject(T& obj) = 0;
};

} // namespace Tarnvale::Gameplay::Interaction

#pragma once

#include <type_traits>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace Tarnvale::Utils {

/// A place in the scene (this object's transform) that one occupier at a time may hold. The
/// occupier is held weakly: a destroyed occupier leaves the place free. TOccupier is a GameObject
/// or a Component type.
template <typename TOccupier>
class PlaceHeapItem : public Engine::Component {
    static_assert(std::is_base_of_v<Engine::Component, TOccupier> || std::is_same_v<Engine::GameObject, TOccupier>,
                  "an occupier is a scene object or a component");

public:
    PlaceHeapItem() = default;
    /// The authored anchor only; the copy starts free.
    PlaceHeapItem(const PlaceHeapItem& other) : Component(other), _anchor(other._anchor) {}

    /// The place: this object's transform.
    Engine::Transform* Place() const { return GetTransform(); }
    /// A second authored point kept with the place; the heap does not use it.
    Engine::Transform* Anchor() const { return _anchor; }
    void SetAnchor(Engine::Transform* anchor) { _anchor = anchor; }

    /// The occupier, or null when the place is free (also once the occupier was destroyed).
    TOccupier* Occupier() const { return _occupier.Get(); }
    bool IsOccupied() const { return !_occupier.IsDestroyed(); }
    /// Game time at which the current occupier took the place; 0 after a release by place or occupier.
    float OccupationTime() const { return _occupationTime; }

    /// Holds the place for `occupier` from game time `time`.
    void Occupy(TOccupier* occupier, float time) {
        _occupier = HandleOf(occupier);
        _occupationTime = time;
    }
    /// Frees the place and resets its time.
    void Release() {
        _occupier = {};
        _occupationTime = 0;
    }
    /// Frees the place and keeps its time.
    void ClearOccupier() { _occupier = {}; }

    void OnCopied(const Engine::CopyMap& map) override { _anchor = map.MapAs(_anchor); }

private:
    static Engine::Handle<TOccupier> HandleOf(TOccupier* occupier) {
        if (!occupier)
            return {};
        if constexpr (std::is_same_v<Engine::GameObject, TOccupier>)
            return occupier->GetHandle();
        else
            return occupier->template GetHandleAs<TOccupier>();
    }

    Engine::Transform* _anchor = nullptr;
    Engine::Handle<TOccupier> _occupier;
    float _occupationTime = 0;
};

} // namespace Tarnvale::Utils

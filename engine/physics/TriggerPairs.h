#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/physics/ITriggerEvents.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine {

/// The trigger pairs of a world between two updates: which were entered, and the enter, exit and
/// stay reports that follow from a new set of overlaps. Reports may re-enter Drop.
class TriggerPairs {
public:
    /// Starts a new set of overlaps.
    void BeginCollect() { _next.clear(); }
    /// Adds one overlap of the new set.
    void Add(ColliderId trigger, ColliderId other);
    /// Compares the new set with the entered pairs and reports exits, enters, then stays.
    void Dispatch(ITriggerEvents* events);
    /// Forgets every pair with `id`; entered pairs and exits not yet reported are reported now.
    void Drop(ColliderId id, ITriggerEvents* events);
    /// Calls `visit(other)` for each pair of `trigger` in the last dispatched set (not dropped since).
    template <typename Visit>
    void ForEachPairOf(ColliderId trigger, Visit&& visit) const {
        // The last set is kept sorted by key (see Merge), so a trigger's pairs lie together.
        const uint64_t first = KeyOf(trigger, ColliderId{0, 0});
        auto it = std::lower_bound(_current.begin(), _current.end(), first,
                                   [](const Pair& pair, uint64_t key) { return pair.key < key; });
        for (; it != _current.end() && it->trigger.index == trigger.index; ++it)
            if (!it->dead && it->trigger == trigger)
                visit(it->other);
    }
    /// Pairs entered now.
    int EnteredCount() const;
    void Reserve(size_t pairs);

private:
    struct Pair {
        ColliderId trigger;
        ColliderId other;
        uint64_t key = 0;
        bool entered = false;
        bool fresh = false;
        bool dead = false;
    };
    static uint64_t KeyOf(ColliderId a, ColliderId b) { return (uint64_t(a.index) << 32) | b.index; }
    void Merge();
    void Compact();

    std::vector<Pair> _current;
    std::vector<Pair> _next;
    std::vector<Pair> _exits;
    bool _dispatching = false;
    int _dropDepth = 0;
};

} // namespace Engine

/*
 * Turns the overlaps collected for one update into exit, enter and stay reports. Add gathers pairs
 * in any order, Dispatch merges them with the pairs kept from the last update and then reports,
 * and Drop may cut in at any time, even from a callback. Dropped pairs are only marked dead while
 * a walk is running, so indexes stay valid, and are erased once no walk needs them.
 */
#include "engine/physics/TriggerPairs.h"

#include <algorithm>

#include "engine/core/Exceptions.h"

namespace Engine {

void TriggerPairs::Add(ColliderId trigger, ColliderId other) {
    Pair pair;
    pair.trigger = trigger;
    pair.other = other;
    pair.key = KeyOf(trigger, other);
    // The same overlap may be added twice; Merge sorts the list and keeps one pair per key.
    _next.push_back(pair);
}

void TriggerPairs::Reserve(size_t pairs) {
    _current.reserve(pairs);
    _next.reserve(pairs);
    _exits.reserve(pairs);
}

int TriggerPairs::EnteredCount() const {
    int count = 0;
    for (const Pair& pair : _current)
        if (!pair.dead && pair.entered)
            ++count;
    return count;
}

// Walks two lists sorted by key side by side. With entered keys 1 and 2 and new keys 2 and 3, key
// 1 becomes an exit, 2 stays entered and 3 is fresh.
void TriggerPairs::Merge() {
    std::sort(_next.begin(), _next.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
    _next.erase(std::unique(_next.begin(), _next.end(), [](const Pair& a, const Pair& b) { return a.key == b.key; }),
                _next.end());
    _exits.clear();
    size_t i = 0;
    size_t j = 0;
    while (i < _current.size() || j < _next.size()) {
        // A dead pair has had its exit, so it is passed over; if its key is in the new set, that
        // pair counts as new.
        if (i < _current.size() && _current[i].dead) {
            ++i;
            continue;
        }
        if (j >= _next.size() || (i < _current.size() && _current[i].key < _next[j].key)) {
            if (_current[i].entered)
                _exits.push_back(_current[i]);
            ++i;
        } else if (i >= _current.size() || _next[j].key < _current[i].key) {
            _next[j].entered = false;
            _next[j].fresh = true;
            ++j;
        } else {
            _next[j].entered = _current[i].entered;
            // A pair whose enter was never reported, as when a callback threw before its turn, is
            // fresh again and gets its enter now.
            _next[j].fresh = !_current[i].entered;
            ++i;
            ++j;
        }
    }
    _current.swap(_next);
    _next.clear();
}

void TriggerPairs::Dispatch(ITriggerEvents* events) {
    if (_dispatching || _dropDepth > 0)
        throw InvalidOperationException("Trigger updates cannot run inside a trigger callback.");
    Merge();
    _dispatching = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_dispatching};
    // Each report marks its pair first, so a Drop from inside the callback never reports it twice.
    for (size_t i = 0; i < _exits.size(); ++i) {
        if (_exits[i].dead)
            continue;
        _exits[i].dead = true;
        if (events)
            events->OnTriggerExit(_exits[i].trigger, _exits[i].other);
    }
    for (size_t i = 0; i < _current.size(); ++i) {
        if (_current[i].dead || _current[i].entered)
            continue;
        // Set before the call, so a Drop from inside OnTriggerEnter finds the pair entered and
        // reports its exit.
        _current[i].entered = true;
        if (events)
            events->OnTriggerEnter(_current[i].trigger, _current[i].other);
    }
    for (size_t i = 0; i < _current.size(); ++i) {
        // Fresh pairs had their enter in this update, so their first stay comes with the next one.
        if (_current[i].dead || _current[i].fresh || !_current[i].entered)
            continue;
        if (events)
            events->OnTriggerStay(_current[i].trigger, _current[i].other);
    }
    for (Pair& pair : _current)
        pair.fresh = false;
    _exits.clear();
    Compact();
}

void TriggerPairs::Drop(ColliderId id, ITriggerEvents* events) {
    ++_dropDepth;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{_dropDepth};
    for (size_t i = 0; i < _current.size(); ++i) {
        Pair& pair = _current[i];
        if (pair.dead || (pair.trigger != id && pair.other != id))
            continue;
        pair.dead = true;
        if (pair.entered && events)
            events->OnTriggerExit(pair.trigger, pair.other);
    }
    // Exits still waiting in a running Dispatch are reported here and marked, and Dispatch then
    // skips them.
    for (size_t i = 0; i < _exits.size(); ++i) {
        Pair& pair = _exits[i];
        if (pair.dead || (pair.trigger != id && pair.other != id))
            continue;
        pair.dead = true;
        if (events)
            events->OnTriggerExit(pair.trigger, pair.other);
    }
    // Compacting while an outer walk still indexes the list would skip pairs.
    if (!_dispatching && _dropDepth == 1)
        Compact();
}

void TriggerPairs::Compact() {
    _current.erase(std::remove_if(_current.begin(), _current.end(), [](const Pair& p) { return p.dead; }),
                   _current.end());
}

} // namespace Engine

#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace Engine {
class Component;
}

namespace Tarnvale::Gameplay::Interaction {

/// The components found by an overlap provider's last query, read as T. A view of the provider's
/// own list: the next query on the same provider changes what it yields, so a caller that keeps
/// results copies them first. Read it only with the T of the query that filled it.
template <typename T>
class CastHits {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        Iterator() = default;
        explicit Iterator(std::vector<Engine::Component*>::const_iterator at) : _at(at) {}
        T* operator*() const { return static_cast<T*>(*_at); }
        Iterator& operator++() {
            ++_at;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++_at;
            return before;
        }
        bool operator==(const Iterator& other) const { return _at == other._at; }

    private:
        std::vector<Engine::Component*>::const_iterator _at;
    };

    explicit CastHits(const std::vector<Engine::Component*>& results) : _results(&results) {}

    Iterator begin() const { return Iterator(_results->begin()); }
    Iterator end() const { return Iterator(_results->end()); }
    size_t size() const { return _results->size(); }
    bool empty() const { return _results->empty(); }
    T* operator[](size_t index) const { return static_cast<T*>((*_results)[index]); }
    /// A copy that later queries leave alone.
    std::vector<T*> ToVector() const { return std::vector<T*>(begin(), end()); }

private:
    const std::vector<Engine::Component*>* _results;
};

} // namespace Tarnvale::Gameplay::Interaction

/*
 * Makes C++ type names readable and looks up the copies of pointers. CopyTree fills a CopyMap with
 * pairs of original and copy; the first look-up sorts both lists, and later ones only search until
 * another pair is added.
 */
#include "engine/scene/ComponentType.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <cxxabi.h>

namespace Engine {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && text ? text : type.name();
    // __cxa_demangle allocates with malloc, hence free; on failure text is null, which free
    // accepts.
    std::free(text);
    return out;
}

void* CopyMap::Find(Pairs& pairs, const void* original) const {
    const std::less<const void*> less;
    if (!_sorted) {
        auto byOriginal = [&](const auto& a, const auto& b) { return less(a.first, b.first); };
        std::sort(_objects.begin(), _objects.end(), byOriginal);
        std::sort(_components.begin(), _components.end(), byOriginal);
        _sorted = true;
    }
    // lower_bound gives the first key not below the original, so the key must still be compared:
    // with keys 10 and 30, looking for 20 lands on 30 and yields null.
    auto it = std::lower_bound(pairs.begin(), pairs.end(), original,
                               [&](const auto& pair, const void* key) { return less(pair.first, key); });
    return it != pairs.end() && it->first == original ? it->second : nullptr;
}

GameObject* CopyMap::Map(const GameObject* original) const {
    if (!original)
        return nullptr;
    void* copy = Find(_objects, original);
    return copy ? static_cast<GameObject*>(copy) : const_cast<GameObject*>(original);
}

Component* CopyMap::Map(const Component* original) const {
    if (!original)
        return nullptr;
    void* copy = Find(_components, original);
    return copy ? static_cast<Component*>(copy) : const_cast<Component*>(original);
}

} // namespace Engine

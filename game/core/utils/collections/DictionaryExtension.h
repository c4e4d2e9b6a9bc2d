#pragma once

#include "engine/core/Exceptions.h"

namespace Tarnvale::Utils::DictionaryExtension {

/// The first key/value pair in the map's own iteration order; throws InvalidOperationException
/// when the map is empty. Works on std::map, std::unordered_map and alike; allocates nothing.
template <typename Map>
const typename Map::value_type& FirstNonAlloc(const Map& dictionary) {
    auto it = dictionary.begin();
    if (it == dictionary.end())
        throw Engine::InvalidOperationException("Dictionary is empty");
    return *it;
}

} // namespace Tarnvale::Utils::DictionaryExtension

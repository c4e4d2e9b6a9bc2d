#pragma once

#include <string>
#include <vector>

#include "game/localization/DynamicLocalizationBinding.h"

namespace Tarnvale::Localization {

/// The first binding whose key path equals `key` (ordinal), or null: the key is both the
/// binding's JSON key path and its look-up key.
inline DynamicLocalizationBinding* FindByKeyPath(std::vector<DynamicLocalizationBinding>& bindings,
                                                 const std::string& key) {
    for (auto& binding : bindings)
        if (binding.SelectedKeyPath() == key)
            return &binding;
    return nullptr;
}

} // namespace Tarnvale::Localization

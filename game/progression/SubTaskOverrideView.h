#pragma once

#include <memory>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "game/consumables/ConsumablePersistenceIdAsset.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Tarnvale::Gameplay::Tutorial {

/// One authored override of a collect sub-task: the icon and text price guidance shows for that
/// consumable. The first row of a consumable wins.
struct SubTaskOverrideView {
    std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> ConsumableId;
    std::string Icon;
    /// The fallback text; empty keeps the guidance's own text.
    std::string Text;
    Localization::DynamicLocalizationBinding LocalizedText;

    static const Engine::FieldList<SubTaskOverrideView>& Fields();
};

} // namespace Tarnvale::Gameplay::Tutorial

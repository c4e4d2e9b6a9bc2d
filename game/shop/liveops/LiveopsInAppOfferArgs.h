#pragma once

#include <memory>
#include <string>

#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Persistence {
class PersistenceIdAsset;
}
namespace Tarnvale::Localization {
class InAppLocalizationData;
}
namespace Tarnvale::Pools {
class SceneObjectPoolBehaviour;
}

namespace Tarnvale::Shop::Liveops {

/// The live-ops installer's settings: the saved record's object, the config id and the level's
/// pools (offer cards, reward item cells, reward panels). Each missing part leaves its feature out.
struct LiveopsInAppOfferArgs {
    static constexpr const char* kDefaultConfigId = "InAppPackConfig";

    std::shared_ptr<Persistence::PersistenceIdAsset> PersistenceId;
    std::string ConfigId = kDefaultConfigId;
    Pools::SceneObjectPoolBehaviour* ViewPool = nullptr;
    Pools::SceneObjectPoolBehaviour* ConsumableItemsPool = nullptr;
    Pools::SceneObjectPoolBehaviour* RewardPanelPool = nullptr;
    std::shared_ptr<Localization::InAppLocalizationData> LocalizationData;

    static const Engine::FieldList<LiveopsInAppOfferArgs>& Fields();
};

} // namespace Tarnvale::Shop::Liveops

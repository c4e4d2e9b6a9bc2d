#pragma once

#include <string>

#include "game/persistence/PersistenceId.h"

namespace Tarnvale::Services::Ads {

/// What the level's advert installer tells the timed interstitial.
struct InterstitialArgs {
    /// The interstitial's saved object in the shared storage.
    Persistence::PersistenceId InterstitialId;
    /// The id of its `InterstitialConfig` record.
    std::string ConfigId;
};

} // namespace Tarnvale::Services::Ads

#pragma once

namespace Tarnvale::Gameplay::Combat {

/// The script probes of the hazards: "PlayerHealth" (the player's health, while one stands in the
/// level), "PlayerPushed" (whether a push moves him now), for runs that walk the player through the
/// traps; "AcidBlobsLeft" (the level's acid blobs still standing), for the vacuum's run.
class HazardProbes {
public:
    static void Register();
};

} // namespace Tarnvale::Gameplay::Combat

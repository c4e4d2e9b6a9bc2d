#pragma once

namespace Tarnvale::Gameplay::Combat {

/// The script probes of the hazards: "PlayerHealth" (the player's health, while one stands in the
/// level), for runs that walk the player through the traps.
class HazardProbes {
public:
    static void Register();
};

} // namespace Tarnvale::Gameplay::Combat

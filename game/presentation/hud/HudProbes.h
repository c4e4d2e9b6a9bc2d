#pragma once

namespace Tarnvale::Gameplay::Hud {

/// Script probes of the HUD: "WeaponChip", the weapon chip's level text while the chip shows
/// (none while it is hidden or the level has no HUD).
class HudProbes {
public:
    static void Register();
};

} // namespace Tarnvale::Gameplay::Hud

#pragma once

namespace Tarnvale::Gameplay::Combat {

/// The script probes of the expedition boss, none while no boss stands in the level:
/// "BossIntro" (true while the player's input is blocked and the camera holds on a boss) and
/// "BossStrip" (true while a boss's heavy blow shows its strip).
class BossProbes {
public:
    static void Register();
};

} // namespace Tarnvale::Gameplay::Combat

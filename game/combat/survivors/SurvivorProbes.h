#pragma once

namespace Tarnvale::Gameplay::Combat {

/// The survivors' probes for scripted runs: "SurvivorTexts", the floating text of every survivor
/// of the running level that still shows one, by object name.
struct SurvivorProbes {
    static void Register();
};

} // namespace Tarnvale::Gameplay::Combat

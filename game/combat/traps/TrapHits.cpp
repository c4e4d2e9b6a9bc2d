/*
 * Loads a pulsing trap's config and decides at init whether it may pulse. The caller keeps the
 * returned text as its idle flag, so an empty string is what lets the pulses start.
 */
#include "game/combat/traps/TrapHits.h"

#include "engine/core/Log.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Combat::TrapHits {

std::string ReadPulseConfig(World::WorldObjectFlow& hazard, const std::string& configId, SawConfig& config) {
    config = Core::ConfigsServiceExtension::Get<SawConfig>(*hazard.Resolve<Core::IConfigsService>(), configId);
    // A delay of 0 would pulse every frame, a negative one never wait.
    if (config.AttackDelay > 0)
        return {};
    // NaN lands here too, since it fails the comparison above.
    std::string reason = IdleMessage(hazard.ObjectName(), configId, "AttackDelay",
                                     "is " + std::to_string(config.AttackDelay) + ", it must be above 0");
    Engine::Log::Error(reason);
    return reason;
}

} // namespace Tarnvale::Gameplay::Combat::TrapHits

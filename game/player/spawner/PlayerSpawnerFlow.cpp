/*
 * Gives the player spawner its config, looked up at init under the id of the authored provider.
 * Until then Config() returns the defaults, with an interval of 0.
 */
#include "game/player/spawner/PlayerSpawnerFlow.h"

#include <string>

#include "engine/reflect/FieldList.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/world/ConfigIdProvider.h"

namespace Tarnvale::Gameplay::Player {

// The copy constructor takes over the source's provider pointer as it is; the map then turns it
// into the matching object of the copy.
void PlayerSpawnerFlow::OnCopied(const Engine::CopyMap& map) {
    WorldObjectsSpawnerFlow::OnCopied(map);
    _configId = map.MapAs(_configId);
}

const Engine::FieldList<PlayerSpawnerFlow>& PlayerSpawnerFlow::Fields() {
    using S = PlayerSpawnerFlow;
    // Built on the first call and shared by later ones.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PlayerSpawnerFlow")
                                                   .Base(WorldObjectsSpawnerFlow::Fields())
                                                   .Field("_configId", &S::_configId);
    return fields;
}

void PlayerSpawnerFlow::OnInit() {
    _config = Core::ConfigsServiceExtension::Get<PlayerSpawnerConfig>(*Resolve<Core::IConfigsService>(),
                                                                       _configId ? _configId->Id() : std::string());
}

} // namespace Tarnvale::Gameplay::Player

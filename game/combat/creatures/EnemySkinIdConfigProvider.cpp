/*
 * Builds the field lists for a spawner's looks and for a plain list of skin ids. Each list is a
 * function-local static, made on the first call and shared by later ones. The skin id codec has to
 * be included before the lists are built: it turns an authored asset GUID into that asset's shared
 * id, and null into an empty pointer.
 */
#include "game/combat/creatures/EnemySkinIdConfigProvider.h"

#include "engine/reflect/FieldList.h"
#include "game/combat/creatures/EnemySkinIdCodec.h"
#include "game/world/WorldObjectIdCodec.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<EnemySkinConfig>& EnemySkinConfig::Fields() {
    static const Engine::FieldList<EnemySkinConfig> fields = Engine::FieldList<EnemySkinConfig>("EnemySkinConfig")
                                                                 .Field("SkinId", &EnemySkinConfig::SkinId)
                                                                 .Field("CreatureId", &EnemySkinConfig::CreatureId)
                                                                 .Field("ConfigId", &EnemySkinConfig::ConfigId);
    return fields;
}

const Engine::FieldList<EnemySkinIdConfigProvider>& EnemySkinIdConfigProvider::Fields() {
    // The key is "Skins" while the member is _skins, so renaming the member must leave the key
    // alone.
    static const Engine::FieldList<EnemySkinIdConfigProvider> fields =
        Engine::FieldList<EnemySkinIdConfigProvider>("EnemySkinIdConfigProvider")
            .Field("Skins", &EnemySkinIdConfigProvider::_skins);
    return fields;
}

const Engine::FieldList<EnemySkinIdListProvider>& EnemySkinIdListProvider::Fields() {
    static const Engine::FieldList<EnemySkinIdListProvider> fields =
        Engine::FieldList<EnemySkinIdListProvider>("EnemySkinIdListProvider")
            .Field("_objects", &EnemySkinIdListProvider::_objects);
    return fields;
}

} // namespace Tarnvale::Gameplay::Combat

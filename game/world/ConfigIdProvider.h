#pragma once

#include <string>
#include <utility>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"

namespace Tarnvale::World {

/// Names the config record of the object it sits on (authored as "_id"): the player, pickups,
/// upgradable objects, health, recovery, survivors, spawners. An enemy overwrites it with the
/// config id of its spawn.
class ConfigIdProvider : public Engine::Component {
public:
    ConfigIdProvider() = default;
    ConfigIdProvider(const ConfigIdProvider&) = default;

    const std::string& Id() const { return _id; }
    void SetId(std::string newId) { _id = std::move(newId); }

    static const Engine::FieldList<ConfigIdProvider>& Fields();

private:
    std::string _id;
};

} // namespace Tarnvale::World

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/combat/creatures/CreatureId.h"
#include "game/combat/creatures/EnemySkinId.h"

namespace Tarnvale::Gameplay::Combat {

/// One look an enemy spawner may give: the skin, the enemy kind wearing it, and the config id the
/// enemy gets with it.
struct EnemySkinConfig {
    std::shared_ptr<Combat::EnemySkinId> SkinId;
    std::shared_ptr<Combat::CreatureId> CreatureId;
    std::string ConfigId;

    static const Engine::FieldList<EnemySkinConfig>& Fields();
};

/// The looks of an enemy spawner ("Skins"), as authored on it.
class EnemySkinIdConfigProvider : public Engine::Component {
public:
    EnemySkinIdConfigProvider() = default;
    EnemySkinIdConfigProvider(const EnemySkinIdConfigProvider& other) = default;

    std::vector<EnemySkinConfig>& Skins() { return _skins; }
    const std::vector<EnemySkinConfig>& Skins() const { return _skins; }

    static const Engine::FieldList<EnemySkinIdConfigProvider>& Fields();

private:
    std::vector<EnemySkinConfig> _skins;
};

/// A list of skin ids, as authored.
class EnemySkinIdListProvider : public Engine::Component {
public:
    EnemySkinIdListProvider() = default;
    EnemySkinIdListProvider(const EnemySkinIdListProvider& other) = default;

    std::vector<std::shared_ptr<EnemySkinId>>& Objects() { return _objects; }
    const std::vector<std::shared_ptr<EnemySkinId>>& Objects() const { return _objects; }

    static const Engine::FieldList<EnemySkinIdListProvider>& Fields();

private:
    std::vector<std::shared_ptr<EnemySkinId>> _objects;
};

} // namespace Tarnvale::Gameplay::Combat

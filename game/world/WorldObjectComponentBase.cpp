/*
 * Keeps the owner set around both hooks: Init stores the handle before OnInit and Clear drops it
 * after OnClear, so either hook can use GetFlow().
 */
#include "game/world/WorldObjectComponentBase.h"

#include "engine/scene/GameObject.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::World {

void WorldObjectComponentBase::Init(WorldObjectFlow& flow) {
    _worldObjectFlow = flow.GetHandleAs<WorldObjectFlow>();
    OnInit();
}

void WorldObjectComponentBase::Clear() {
    OnClear();
    _worldObjectFlow = {};
}

std::string WorldObjectComponentBase::ObjectName() const {
    return GetGameObject() ? GetGameObject()->Name() : std::string();
}

} // namespace Tarnvale::World

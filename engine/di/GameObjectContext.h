#pragma once

#include "engine/di/Context.h"

namespace Engine {

/// The scope of an object tree (a template's root): a child of the container that instantiates
/// it, or of the nearest context above it in a loaded scene. Its services live as long as the object.
class GameObjectContext : public Context {
public:
    GameObjectContext() = default;
    GameObjectContext(const GameObjectContext&) = default;
};

} // namespace Engine

#pragma once

namespace Tarnvale::Persistence {

class PersistentComponentRegistry;

/// Registers every saved component class of the game's catalogue by class name (its save name is
/// the class name without "PersistentComponent"). Classes owned by other folders (the level index
/// and name, the chosen locale, the social bridge) are registered by those folders.
void RegisterCatalogueComponents(PersistentComponentRegistry& registry);

} // namespace Tarnvale::Persistence

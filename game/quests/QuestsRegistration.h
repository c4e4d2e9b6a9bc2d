#pragma once

namespace Engine {
class AssetTypeRegistry;
class ComponentTypeRegistry;
} // namespace Engine

namespace Tarnvale::Gameplay::Quests {

/// The asset "QuestId"; the components "QuestsFlow", "QuestsInstaller" and the six quest kinds;
/// the probes below.
void RegisterQuestsTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets);
/// The script probe "QuestsDrawn": {"Daily": n, "Weekly": n}, the active quests of each period,
/// while the level's quests run.
void RegisterQuestsProbes();

} // namespace Tarnvale::Gameplay::Quests

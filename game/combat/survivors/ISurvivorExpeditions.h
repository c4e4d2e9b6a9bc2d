#pragma once

namespace Tarnvale::Gameplay::Combat {

/// What a survivor reads of the running expedition's config.
struct SurvivorExpeditionConfig {
    /// The number of enemies the expedition's quest asks for.
    int QuestEnemies = 0;
};

/// The expeditions as survivors see them; start-up binds it over the expeditions service.
class ISurvivorExpeditions {
public:
    virtual ~ISurvivorExpeditions() = default;
    /// True while an expedition runs (the player is in an expedition level).
    virtual bool IsExpedition() const = 0;
    /// The running expedition's config; throws InvalidOperationException while none runs.
    virtual SurvivorExpeditionConfig GetExpeditionConfig() const = 0;
};

} // namespace Tarnvale::Gameplay::Combat

#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Standins {

/// Level object scope: the least forms of the level services whose subsystems are not built yet
/// (pools, world objects, input, inventory, navigation, cutscenes, minimap indicators,
/// expeditions, quests, shop, boosters, the one-time offers, interstitials, rate-us, live-ops)
/// and the extra auto-save's sources.
class LevelStandinsInstaller : public Engine::ComponentInstaller {
public:
    LevelStandinsInstaller() = default;
    LevelStandinsInstaller(const LevelStandinsInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    /// Authoring: whether the level is an expedition, its group's enemy indicator radius and its
    /// quest's enemy count (what the expeditions stand-in answers).
    void SetIsExpedition(bool value) { _isExpedition = value; }
    void SetEnemyIndicatorRadius(float value) { _enemyIndicatorRadius = value; }
    void SetQuestEnemies(int value) { _questEnemies = value; }

    static const Engine::FieldList<LevelStandinsInstaller>& Fields();

private:
    bool _isExpedition = false;
    float _enemyIndicatorRadius = 0.0f;
    int _questEnemies = 0;
};

} // namespace Tarnvale::Standins

#pragma once

#include "game/combat/health/Health.h"

namespace Tarnvale::Gameplay::Combat {

/// The player's health: loaded as any other, then always started full.
class PlayerHealth : public Health {
public:
    PlayerHealth() = default;
    PlayerHealth(const PlayerHealth&) = default;

    static const Engine::FieldList<PlayerHealth>& Fields();

protected:
    void OnInit() override;
};

} // namespace Tarnvale::Gameplay::Combat

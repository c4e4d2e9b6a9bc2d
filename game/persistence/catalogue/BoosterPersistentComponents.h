#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistentComponent.h"

// The boosters' saved components, on each booster's configured id in the shared storage.
namespace Tarnvale::Persistence {

/// The damage booster's first-use and timing state.
class DamageBoosterPersistentComponent : public PersistentComponent {
public:
    bool IsFirstDamageBoost = false;
    bool ItWasStarting = false;
    double StartBoostShowTime = 0;
    double StartBoostActiveTime = 0;

    static const Engine::FieldList<DamageBoosterPersistentComponent>& Fields();
};

/// The shield booster's first-use flag.
class ShieldBoosterPersistentComponent : public PersistentComponent {
public:
    bool IsFirstTime = false;

    static const Engine::FieldList<ShieldBoosterPersistentComponent>& Fields();
};

/// The speed booster's first-use flag and active time.
class SpeedUpBoosterPersistentComponent : public PersistentComponent {
public:
    bool IsFirstTime = false;
    double ActiveTime = 0;

    static const Engine::FieldList<SpeedUpBoosterPersistentComponent>& Fields();
};

} // namespace Tarnvale::Persistence

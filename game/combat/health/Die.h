#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Gameplay::Combat {

class Health;

/// Whether an object is dying or dead, read from its Health (authored, or the flow's). The death
/// kinds with their sequences, death reports and drops derive from it; this form has no sequence:
/// the object is dying and dead from the moment its health is at or below 0.
class Die : public World::WorldObjectComponentBase {
public:
    Die() = default;
    Die(const Die& other) : WorldObjectComponentBase(other), _health(other._health) {}

    virtual bool IsDying() const;
    virtual bool IsDead() const { return IsDying(); }

    /// Authoring, for objects built by code.
    void SetHealth(Health* health) { _health = health; }

    static const Engine::FieldList<Die>& Fields();

protected:
    void OnInit() override;

private:
    Health* _health = nullptr;
};

} // namespace Tarnvale::Gameplay::Combat

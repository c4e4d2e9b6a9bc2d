#pragma once

#include "game/expeditions/puzzles/PuzzleWorkBase.h"

namespace Tarnvale::Gameplay::Combat {
class Health;
}

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

/// Done once an object's health is 0 or less. A replay with the done flag set breaks it at once; a
/// puzzle reset removes its health record, keyed by the object's name (at full health next load).
class PuzzleDestroyWork : public PuzzleWorkBase {
public:
    PuzzleDestroyWork() = default;
    PuzzleDestroyWork(const PuzzleDestroyWork& other) : PuzzleWorkBase(other), _destroyedObject(other._destroyedObject) {}

    Engine::Task<> Execute(Engine::CancellationToken ct) override;
    /// The object's health set to 0.
    void Result() override;
    void OnClearPersistence() override;
    void OnRemoveRecords(Persistence::LevelPersistenceService& storage) const override;

    /// Authoring, for levels built by code.
    void SetDestroyedObject(Combat::Health* health) { _destroyedObject = health; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PuzzleDestroyWork>& Fields();

protected:
    /// Throws, naming the work, without an id or without an object to destroy.
    void OnInit() override;
    bool RequiresId() const override { return true; }

private:
    Combat::Health* _destroyedObject = nullptr;
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles

/*
 * Declares the installer that carries the authored level arguments and binds the loader with them.
 */
#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/startup/levels/LevelsServiceArgs.h"

namespace Tarnvale::Startup {

/// Run-wide: LevelsLoadService with the authored levels.
class LevelsLoadInstaller : public Engine::ComponentInstaller {
public:
    LevelsLoadInstaller() = default;
    LevelsLoadInstaller(const LevelsLoadInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    // A reference to the installer's own arguments, which a later SetArgs overwrites.
    const Levels::LevelsServiceArgs& Args() const { return _args; }
    /// Authoring, for scopes made by code.
    void SetArgs(Levels::LevelsServiceArgs args) { _args = std::move(args); }

    static const Engine::FieldList<LevelsLoadInstaller>& Fields();

private:
    // Must be set before InstallBindings runs, as that is where the arguments are passed on.
    Levels::LevelsServiceArgs _args;
};

} // namespace Tarnvale::Startup

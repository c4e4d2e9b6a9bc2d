#pragma once

#include <memory>

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/startup/levels/LevelData.h"

namespace Tarnvale::Startup {

/// Level object scope: the level's catalogues and LevelData, the extra auto-save and LevelStartup.
class LevelStartupInstaller : public Engine::ComponentInstaller {
public:
    LevelStartupInstaller() = default;
    LevelStartupInstaller(const LevelStartupInstaller&) = default;

    /// Throws InvalidOperationException naming the object when no LevelData is set or the level
    /// lacks one of its catalogues.
    void InstallBindings(Engine::DiContainer& container) override;

    const std::shared_ptr<Levels::LevelData>& Data() const { return _data; }
    /// Authoring, for levels made by code.
    void SetData(std::shared_ptr<Levels::LevelData> data) { _data = std::move(data); }

    static const Engine::FieldList<LevelStartupInstaller>& Fields();

private:
    std::shared_ptr<Levels::LevelData> _data;
};

} // namespace Tarnvale::Startup

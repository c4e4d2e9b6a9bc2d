#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Transform.h"

namespace Tarnvale::Gameplay::Quests {

/// Level object scope: one QuestsService (as itself and IDisposable) that finds the level's
/// first active QuestsFlow under `_objectsRoot` (the level's World), disposed with the scope.
class QuestsInstaller : public Engine::ComponentInstaller {
public:
    QuestsInstaller() = default;
    QuestsInstaller(const QuestsInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    /// Authoring, for levels made by code.
    void Set(Engine::Transform* objectsRoot) { _objectsRoot = objectsRoot; }

    void OnCopied(const Engine::CopyMap& map) override { _objectsRoot = map.MapAs(_objectsRoot); }
    static const Engine::FieldList<QuestsInstaller>& Fields();

private:
    Engine::Transform* _objectsRoot = nullptr;
};

} // namespace Tarnvale::Gameplay::Quests

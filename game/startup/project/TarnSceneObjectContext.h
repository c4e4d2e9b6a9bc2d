#pragma once

#include <vector>

#include "engine/di/GameObjectContext.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Startup {

/// The object context of a level's root object: its installers are the installer components on
/// the active objects under `_installersRoot`, in hierarchy order, in place of any authored list.
/// Installers added in code (test doubles) still run after them.
class TarnSceneObjectContext : public Engine::GameObjectContext {
public:
    TarnSceneObjectContext() = default;
    TarnSceneObjectContext(const TarnSceneObjectContext&) = default;

    Engine::Transform* InstallersRoot() const { return _installersRoot; }
    /// Authoring, for levels made by code.
    void SetInstallersRoot(Engine::Transform* root) { _installersRoot = root; }

    static const Engine::FieldList<TarnSceneObjectContext>& Fields();

protected:
    void CollectInstallers(std::vector<Engine::IInstaller*>& out) override;

private:
    Engine::Transform* _installersRoot = nullptr;
};

} // namespace Tarnvale::Startup

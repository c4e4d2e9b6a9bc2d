#pragma once

#include "engine/di/Context.h"

namespace Engine {

/// The scope of one scene: installed before every other context of the scene, as a child of the
/// run-wide container, and set as the scene's resolver. It runs the installers the scene file names
/// (Scene::ContextInstallers) first, then its own (Context::CollectInstallers).
class SceneContext : public Context {
public:
    SceneContext() = default;
    SceneContext(const SceneContext&) = default;

    void Install(IResolver* parent) override;
    bool IsSceneWide() const override { return true; }

protected:
    void CollectInstallers(std::vector<IInstaller*>& out) override;
    void OnDestroy() override;
};

} // namespace Engine

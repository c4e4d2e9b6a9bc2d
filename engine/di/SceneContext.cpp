/*
 * Publishes the context's container as its scene's resolver on install and withdraws it on
 * destruction.
 */
#include "engine/di/SceneContext.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {

void SceneContext::Install(IResolver* parent) {
    Context::Install(parent);
    GetGameObject()->GetScene()->SetResolver(Container());
}

void SceneContext::CollectInstallers(std::vector<IInstaller*>& out) {
    // Named installers go in before the base adds its own, which fixes their order.
    for (const auto& name : GetGameObject()->GetScene()->ContextInstallers())
        out.push_back(CreateNamedInstaller(name));
    Context::CollectInstallers(out);
}

void SceneContext::OnDestroy() {
    Scene* scene = GetGameObject()->GetScene();
    // Cleared only while it is still this container, so another context's resolver survives.
    if (scene && scene->Resolver() == Container())
        scene->SetResolver(nullptr);
    Context::OnDestroy();
}

} // namespace Engine

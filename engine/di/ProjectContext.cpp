#include "engine/di/ProjectContext.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Engine {

ProjectContext* ProjectContext::Create(SceneManager& manager, std::vector<std::string> installerNames,
                                       std::vector<std::shared_ptr<IInstaller>> installers) {
    GameObject* object = manager.DontDestroyOnLoadScene().CreateGameObject("ProjectContext");
    // Inactive while it is built, so that Awake (and Initialize) come after the install.
    object->SetActive(false);
    auto* context = object->AddComponent<ProjectContext>();
    context->SetInstallerNames(std::move(installerNames));
    for (auto& installer : installers)
        context->AddInstaller(std::move(installer));
    Start(manager, *object, *context);
    return context;
}

ProjectContext* ProjectContext::Create(SceneManager& manager, const GameObject& projectTemplate) {
    if (!projectTemplate.GetComponent<ProjectContext>())
        throw InvalidOperationException("'" + projectTemplate.Name() + "' has no ProjectContext.");
    // Copied under an inactive holder: no hook of the copy runs before its scope is installed.
    GameObject* holder = manager.DontDestroyOnLoadScene().CreateGameObject("ProjectContext");
    holder->SetActive(false);
    GameObject* copy = GameObject::Instantiate(projectTemplate, holder->GetTransform());
    auto* context = copy->GetComponent<ProjectContext>();
    Start(manager, *holder, *context);
    return context;
}

void ProjectContext::Start(SceneManager& manager, GameObject& object, ProjectContext& context) {
    try {
        object.InjectTree(nullptr);
        // Called here rather than left to Awake, whose failures the scene only logs.
        context.Container()->Initialize();
        object.SetActive(true);
    } catch (...) {
        if (manager.RootResolver() == context.Container())
            manager.SetRootResolver(nullptr);
        GameObject::Destroy(&object);
        throw;
    }
}

void ProjectContext::Install(IResolver* parent) {
    Context::Install(parent);
    GetGameObject()->Manager().SetRootResolver(Container());
}

void ProjectContext::OnDestroy() {
    auto& manager = GetGameObject()->Manager();
    if (manager.RootResolver() == Container())
        manager.SetRootResolver(nullptr);
    Context::OnDestroy();
}

} // namespace Engine

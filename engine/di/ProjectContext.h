#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Context.h"

namespace Engine {

class GameObject;
class SceneManager;

/// The run-wide scope: the root container, set as the scene manager's root resolver so that every
/// scene context and every object without a context above it sees it. It lives on an object in the
/// surviving-objects scene until the end of the run; destroying that object disposes the scope.
class ProjectContext : public Context {
public:
    ProjectContext() = default;
    ProjectContext(const ProjectContext&) = default;

    /// Makes the run-wide scope on a new object "ProjectContext" in the surviving-objects scene:
    /// the named installers, then `installers`, are run, the manager's root resolver is set, and
    /// the container is initialised. Throws what an installer or an Initialize throws, and leaves
    /// no scope behind then.
    static ProjectContext* Create(SceneManager& manager, std::vector<std::string> installerNames,
                                  std::vector<std::shared_ptr<IInstaller>> installers = {});
    /// Makes the run-wide scope from a template whose root carries a ProjectContext (with its
    /// installer names and ComponentInstallers) and whatever run-wide objects the installers bind,
    /// copied under a new object "ProjectContext" in the surviving-objects scene; then as Create. Throws InvalidOperationException
    /// when the root has no ProjectContext.
    static ProjectContext* Create(SceneManager& manager, const GameObject& projectTemplate);

    void Install(IResolver* parent) override;

protected:
    void OnDestroy() override;

private:
    static void Start(SceneManager& manager, GameObject& holder, ProjectContext& context);
};

} // namespace Engine

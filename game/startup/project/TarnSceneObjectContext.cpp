/*
 * Builds the installer list of a level's root object: first the components found under the
 * installers root, then what the base collects, without repeats.
 */
#include "game/startup/project/TarnSceneObjectContext.h"

#include <algorithm>

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tarnvale::Startup {

namespace {
// Walks depth first, parent before children: A with children B and C, and D under B, gives A, B,
// D, C. An inactive object cuts off its whole subtree, even children that are themselves active.
void CollectUnder(Engine::GameObject& object, std::vector<Engine::IInstaller*>& out) {
    if (!object.ActiveSelf())
        return;
    for (auto* installer : object.GetComponents<Engine::ComponentInstaller>())
        if (std::find(out.begin(), out.end(), installer) == out.end())
            out.push_back(installer);
    for (size_t i = 0; i < object.ChildCount(); ++i)
        CollectUnder(*object.ChildAt(i), out);
}
} // namespace

const Engine::FieldList<TarnSceneObjectContext>& TarnSceneObjectContext::Fields() {
    static const Engine::FieldList<TarnSceneObjectContext> fields =
        Engine::FieldList<TarnSceneObjectContext>("TarnSceneObjectContext")
            .Field("_installersRoot", &TarnSceneObjectContext::_installersRoot);
    return fields;
}

void TarnSceneObjectContext::CollectInstallers(std::vector<Engine::IInstaller*>& out) {
    std::vector<Engine::IInstaller*> authored;
    if (_installersRoot)
        CollectUnder(*_installersRoot->GetGameObject(), authored);
    // The base adds the code-added installers and those on this object; the named list is replaced.
    SetInstallerNames({});
    // Collected apart so that an installer found both ways keeps its authored place and runs once:
    // authored A, B and rest B, C append A, B, C to an empty list.
    std::vector<Engine::IInstaller*> rest;
    GameObjectContext::CollectInstallers(rest);
    out.insert(out.end(), authored.begin(), authored.end());
    for (auto* installer : rest)
        if (std::find(out.begin(), out.end(), installer) == out.end())
            out.push_back(installer);
}

} // namespace Tarnvale::Startup

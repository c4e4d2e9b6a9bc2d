#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "game/progression/IDialogFlowView.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class CopyMap;
class GameObject;
} // namespace Engine
namespace Tarnvale::Persistence {
class DialogPersistentComponent;
}

namespace Tarnvale::Standins {

/// Least form of an NPC dialog's view on its world object: binds the dialog's saved record at Init,
/// keeps its view object off once the dialog is deactivated, and deactivates it on Hide.
class DialogFlowView final : public World::WorldObjectComponentBase, public Gameplay::Tutorial::IDialogFlowView {
public:
    DialogFlowView() = default;
    DialogFlowView(const DialogFlowView& other) : World::WorldObjectComponentBase(other), _view(other._view) {}

    void Hide() override;
    bool IsDeactive() const override;

    /// Authoring, for objects built by code.
    void SetView(Engine::GameObject* view) { _view = view; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<DialogFlowView>& Fields();

protected:
    /// Throws InvalidOperationException naming the object when its flow has no id.
    void OnInit() override;

private:
    /// What the player sees of the dialog; its own object when unset.
    Engine::GameObject* _view = nullptr;
    std::shared_ptr<Persistence::DialogPersistentComponent> _record;
};

} // namespace Tarnvale::Standins

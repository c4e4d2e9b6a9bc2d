#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Persistence {
class DialogPersistentComponent;
}

namespace Tarnvale::World {
class WorldObjectId;
}

namespace Tarnvale::DialogRequests {

/// An NPC with a dialog: hidden at first, it shows itself once every dialog listed before its own
/// id in `_dialogIds` is completed (their saved flags, shared with their owners, watched every
/// frame). Main thread.
class DialogFlow : public World::WorldObjectFlow {
public:
    DialogFlow() = default;
    /// The authored fields only.
    DialogFlow(const DialogFlow& other);

    /// The NPC goes away once its request is completed and the player is far enough.
    bool DeactiveOnFinish() const { return _deactiveOnFinish; }
    /// The saved flags of a listed id; null for an id the chain does not list.
    Persistence::DialogPersistentComponent* DialogPersistence(const World::WorldObjectId& id) const;

    void SetDeactiveOnFinish(bool value) { _deactiveOnFinish = value; }
    void SetDialogIds(std::vector<std::shared_ptr<World::WorldObjectId>> ids) { _dialogIds = std::move(ids); }

    static const Engine::FieldList<DialogFlow>& Fields();

protected:
    /// Binds the flags of every listed id. Throws InvalidOperationException for an id listed twice.
    void OnInit() override;
    /// Hides the NPC, once its components are collected.
    void OnComponentsCollected() override;
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;

private:
    bool _deactiveOnFinish = false;
    std::vector<std::shared_ptr<World::WorldObjectId>> _dialogIds;
    std::vector<std::shared_ptr<Persistence::DialogPersistentComponent>> _dialogPersistentComponents;
};

} // namespace Tarnvale::DialogRequests

/*
 * Keeps an NPC hidden until the dialogs listed before its own are completed. OnInit binds one
 * saved component to each listed id at the same index, and both the lookup by id and the wait in
 * OnRunAsync depend on that pairing. The run walks the list in order and shows the object when it
 * reaches the NPC's own id.
 */
#include "game/progression/dialogs/DialogFlow.h"

#include <string>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdCodec.h"

namespace Tarnvale::DialogRequests {

DialogFlow::DialogFlow(const DialogFlow& other)
    : World::WorldObjectFlow(other), _deactiveOnFinish(other._deactiveOnFinish), _dialogIds(other._dialogIds) {}

const Engine::FieldList<DialogFlow>& DialogFlow::Fields() {
    using F = DialogFlow;
    static const Engine::FieldList<F> fields = Engine::FieldList<F>("DialogFlow")
                                                   .Base(WorldObjectFlow::Fields())
                                                   .Field("DeactiveOnFinish", &F::_deactiveOnFinish)
                                                   .Field("_dialogIds", &F::_dialogIds);
    return fields;
}

Persistence::DialogPersistentComponent* DialogFlow::DialogPersistence(const World::WorldObjectId& id) const {
    // Both sizes bound the loop: before OnInit there are ids but no components yet, and the lookup
    // then gives null.
    for (std::size_t i = 0; i < _dialogIds.size() && i < _dialogPersistentComponents.size(); ++i)
        if (_dialogIds[i] && _dialogIds[i]->Equals(id))
            return _dialogPersistentComponents[i].get();
    return nullptr;
}

void DialogFlow::OnInit() {
    // A second init starts from an empty list, or the new components would land behind the old
    // ones and no longer match the ids by index.
    _dialogPersistentComponents.clear();
    auto level = Resolve<Persistence::LevelPersistenceService>();
    for (std::size_t i = 0; i < _dialogIds.size(); ++i) {
        const auto& id = _dialogIds[i];
        if (!id)
            throw Engine::InvalidOperationException("DialogFlow '" + ObjectName() + "' lists no id at " + std::to_string(i) + ".");
        // Entries before i have passed the null check above, so they can be dereferenced here.
        for (std::size_t j = 0; j < i; ++j)
            if (_dialogIds[j]->Equals(*id))
                throw Engine::InvalidOperationException("DialogFlow '" + ObjectName() + "' lists id " +
                                                        id->GetGuid().ToString() + " twice, at " + std::to_string(j) +
                                                        " and " + std::to_string(i) + ".");
        // Every holder of one id takes the same saved component, so another NPC's completion shows here at once.
        _dialogPersistentComponents.push_back(
            Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::DialogPersistentComponent>(*level, *id));
    }
}

void DialogFlow::OnComponentsCollected() { GetGameObject()->SetActive(false); }

Engine::Task<> DialogFlow::OnRunAsync(Engine::CancellationToken ct) {
    const World::WorldObjectId* own = TryGetId();
    // With the list A, B, C and own id B, this waits for A, shows the NPC, then waits for C before
    // the task ends. An own id in first place shows the NPC without a wait; an object without an
    // id, or with one that is not listed, is not shown by this loop.
    for (std::size_t i = 0; i < _dialogIds.size(); ++i) {
        if (own && _dialogIds[i]->Equals(*own)) {
            GetGameObject()->SetActive(true);
            continue;
        }
        Persistence::DialogPersistentComponent* flags = _dialogPersistentComponents[i].get();
        auto completed = [flags] { return flags->IsCompleted; };
        co_await Engine::WaitUntil(completed, ct);
    }
}

} // namespace Tarnvale::DialogRequests

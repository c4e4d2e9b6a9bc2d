/*
 * Joins a survivor to the dialog view on the same game object. OnInit finds both and hands the
 * flow to the view, RunDialogue opens the dialog, and the view's saved record carries the result
 * to IsCompleted.
 */
#include "game/combat/survivors/SurvivorDialogue.h"

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/combat/survivors/SurvivorFlow.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/world/IDialogView.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<SurvivorDialogue>& SurvivorDialogue::Fields() {
    static const Engine::FieldList<SurvivorDialogue> fields = Engine::FieldList<SurvivorDialogue>("SurvivorDialogue");
    return fields;
}

void SurvivorDialogue::OnInit() {
    _flow = GetFlow<SurvivorFlow>();
    if (!_flow)
        throw Engine::InvalidOperationException("SurvivorDialogue sits on no SurvivorFlow.");
    _dialogView = GetGameObject()->GetComponent<World::IDialogView>();
    if (!_dialogView)
        throw Engine::InvalidOperationException("Survivor '" + _flow->ObjectName() + "' has a dialogue but no DialogView.");
    _dialogView->Init(*_flow);
}

// Does nothing before OnInit has found the view.
void SurvivorDialogue::RunDialogue() {
    if (!_dialogView)
        return;
    World::IDialogView* view = _dialogView;
    // The completion can come after the object is gone. The handle can still be asked then, and it
    // covers the view too, which sits on the same object.
    auto life = GetHandle();
    _dialogView->RunDialog([view, life] {
        if (life.IsDestroyed())
            return;
        if (auto* record = view->DialogPersistence())
            record->IsCompleted = true;
    });
}

// A missing view or record counts as not completed.
bool SurvivorDialogue::IsCompleted() const {
    const auto* record = _dialogView ? _dialogView->DialogPersistence() : nullptr;
    return record && record->IsCompleted;
}

} // namespace Tarnvale::Gameplay::Combat

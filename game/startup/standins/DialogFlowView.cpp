/*
 * Ties the visibility of an NPC dialog to its saved record. OnInit binds the record by the
 * object's id and turns off a dialog that was deactivated earlier; Hide marks the record, requests
 * a save and turns the view off.
 */
#include "game/startup/standins/DialogFlowView.h"

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Standins {

const Engine::FieldList<DialogFlowView>& DialogFlowView::Fields() {
    static const Engine::FieldList<DialogFlowView> fields =
        Engine::FieldList<DialogFlowView>("DialogFlowView").Field("_view", &DialogFlowView::_view);
    return fields;
}

// A copy starts with the source's view pointer; mapping it to the copied object keeps the copy
// from hiding the original's view.
void DialogFlowView::OnCopied(const Engine::CopyMap& map) {
    WorldObjectComponentBase::OnCopied(map);
    _view = map.MapAs(_view);
}

void DialogFlowView::OnInit() {
    World::WorldObjectFlow* flow = GetFlow();
    const World::WorldObjectId* id = flow ? flow->TryGetId() : nullptr;
    if (!id)
        throw Engine::InvalidOperationException("Dialog '" + GetGameObject()->Name() + "' has no id to save its state on.");
    _record = Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::DialogPersistentComponent>(
        *flow->Resolve<Persistence::LevelPersistenceService>(), *id);
    // Only ever switches off, so a dialog still in use keeps its authored state.
    if (_record->IsDeactive)
        (_view ? _view : GetGameObject())->SetActive(false);
}

bool DialogFlowView::IsDeactive() const { return _record && _record->IsDeactive; }

void DialogFlowView::Hide() {
    // The save is requested just on the first change, so repeated calls only switch the view off
    // again. Before OnInit there is no record, and nothing is saved.
    if (_record && !_record->IsDeactive) {
        _record->IsDeactive = true;
        _record->RequestSave();
    }
    (_view ? _view : GetGameObject())->SetActive(false);
}

} // namespace Tarnvale::Standins

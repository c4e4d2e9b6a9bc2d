/*
 * Ties a puzzle work to its saved done flag through an authored id. Init looks up or makes the
 * saved object and keeps a shared pointer to its flag component, which PuzzleWorkBase then reads
 * and writes.
 */
#include "game/expeditions/puzzles/PuzzleTutorialView.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/puzzles/PuzzleWorldObjectId.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/world/WorldObjectIdCodec.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

void PuzzleTutorialView::Init(PuzzleFlow& flow) {
    // Leaving early keeps Persistence null, which PuzzleWorkBase tests before it touches the flag.
    if (!Id)
        return;
    // The storage is dereferenced unchecked, so the flow must have its level storage by the time a
    // view with an id is initialised.
    auto object = Persistence::PersistenceServiceExtension::GetOrCreate(*flow.LevelPersistenceService(), *Id);
    Persistence = object->GetOrAdd<Persistence::PuzzleWorkPersistentComponent>();
}

const Engine::FieldList<PuzzleTutorialView>& PuzzleTutorialView::Fields() {
    // Persistence is not listed, since Init finds it from the id.
    static const Engine::FieldList<PuzzleTutorialView> fields = Engine::FieldList<PuzzleTutorialView>("PuzzleTutorialView")
                                                                    .Field("Id", &PuzzleTutorialView::Id)
                                                                    .Field("FocusTarget", &PuzzleTutorialView::FocusTarget);
    return fields;
}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles

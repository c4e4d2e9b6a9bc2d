/*
 * Wraps one tutorial step as a slot in the scene and forwards Init, RunAsync and Clear to it, with
 * Init required first because it is the call that rejects an empty slot before RunAsync uses the
 * pointer.
 */
#include "game/progression/TutorialStepContext.h"

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/progression/TutorialStepBase.h"

namespace Tarnvale::Utils::Tutorial {

const Engine::FieldList<TutorialStepContext>& TutorialStepContext::Fields() {
    static const Engine::FieldList<TutorialStepContext> fields =
        Engine::FieldList<TutorialStepContext>("TutorialStepContext").Field("_step", &TutorialStepContext::_step);
    return fields;
}

// The copy constructor leaves _step pointing at the source's step; the map exchanges it for the
// matching copied one.
void TutorialStepContext::OnCopied(const Engine::CopyMap& map) { _step = map.MapAs(_step); }

void TutorialStepContext::Init(int index) {
    if (!_step)
        throw Engine::InvalidOperationException("Tutorial slot '" + (GetGameObject() ? GetGameObject()->Path() : std::string()) +
                                                "' has no step.");
    _step->Init(index);
}

Engine::Task<> TutorialStepContext::RunAsync(Engine::CancellationToken ct) { co_await _step->RunAsync(ct); }

void TutorialStepContext::Clear() {
    if (_step)
        _step->Clear();
}

} // namespace Tarnvale::Utils::Tutorial

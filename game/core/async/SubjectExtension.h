#pragma once

#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace Tarnvale::Utils::SubjectExtension {

/// Raises a payload-free event: publishes the unit item to the subject's current observers.
inline void OnNext(Engine::Subject<Engine::Unit>& subject) { subject.OnNext(Engine::Unit{}); }

} // namespace Tarnvale::Utils::SubjectExtension

#pragma once

#include "engine/rx/AsyncSubject.h"

namespace Tarnvale::Utils::AsyncSubjectExtension {

/// Completes a one-shot result with `value`: every current and later subscriber receives `value`
/// once, then the completion.
template <typename T>
void OnNextAndComplete(Engine::AsyncSubject<T>& subject, const T& value) {
    subject.OnNext(value);
    subject.OnCompleted();
}

} // namespace Tarnvale::Utils::AsyncSubjectExtension

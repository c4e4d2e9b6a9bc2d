#pragma once

#include <vector>

#include "engine/rx/Observable.h"

namespace Tarnvale::Utils::ObservablesEnumerableExtension {

/// The sum of the latest values of `observables`, added in list order: nothing until every stream
/// has produced a value, then one sum for each new value of any stream. Int sums wrap around at
/// 32 bits. Fails with the first error of any stream; completes when every stream has completed
/// (at once for an empty list). Each subscription allocates its state once; an emission allocates
/// nothing.
Engine::Observable<int> LatestSumNonAlloc(const std::vector<Engine::Observable<int>>& observables);
Engine::Observable<float> LatestSumNonAlloc(const std::vector<Engine::Observable<float>>& observables);

} // namespace Tarnvale::Utils::ObservablesEnumerableExtension

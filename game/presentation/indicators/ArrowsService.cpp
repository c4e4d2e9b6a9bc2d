/*
 * Keeps the list of shown arrows and publishes after each change, so a subscriber reading the list
 * sees the new state.
 */
#include "game/presentation/indicators/ArrowsService.h"

#include <algorithm>

namespace Tarnvale::Gameplay::Indicators {

void ArrowsService::RegisterArrowView(ArrowView* view) {
    _registeredArrowViews.push_back(view);
    _arrowViewRegisteredSubject.OnNext(view);
}

void ArrowsService::UnregisterArrowView(ArrowView* view) {
    auto it = std::find(_registeredArrowViews.begin(), _registeredArrowViews.end(), view);
    if (it != _registeredArrowViews.end())
        _registeredArrowViews.erase(it);
    // Published even when the view was not in the list.
    _arrowViewUnregisteredSubject.OnNext(view);
}

} // namespace Tarnvale::Gameplay::Indicators

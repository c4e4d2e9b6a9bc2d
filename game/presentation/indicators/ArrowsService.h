#pragma once

#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

namespace Tarnvale::Gameplay::Indicators {

class ArrowView;

/// The arrows shown now, in the order they were shown. Level object scope; main thread only.
class ArrowsService {
public:
    ArrowsService() { _registeredArrowViews.reserve(kInitialCapacity); }

    /// Adds the view, then publishes it.
    void RegisterArrowView(ArrowView* view);
    /// Removes the view (when registered), then publishes it.
    void UnregisterArrowView(ArrowView* view);
    const std::vector<ArrowView*>& RegisteredArrowViews() const { return _registeredArrowViews; }
    /// Subscribers dispose their handles.
    Engine::Observable<ArrowView*> OnArrowViewRegisteredAsObservable() const { return _arrowViewRegisteredSubject.AsObservable(); }
    Engine::Observable<ArrowView*> OnArrowViewUnregisteredAsObservable() const {
        return _arrowViewUnregisteredSubject.AsObservable();
    }

private:
    static constexpr size_t kInitialCapacity = 16;
    std::vector<ArrowView*> _registeredArrowViews;
    Engine::Subject<ArrowView*> _arrowViewRegisteredSubject;
    Engine::Subject<ArrowView*> _arrowViewUnregisteredSubject;
};

} // namespace Tarnvale::Gameplay::Indicators

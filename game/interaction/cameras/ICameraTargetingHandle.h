#pragma once

#include "engine/rx/Observable.h"

namespace Tarnvale::Gameplay::Interaction {

/// A caller's side of one camera request. Subscribers dispose their own subscriptions.
class ICameraTargetingHandle {
public:
    virtual ~ICameraTargetingHandle() = default;

    /// Raised once, when the request's camera starts to take over.
    virtual Engine::Observable<ICameraTargetingHandle*> ProcessingStarted() const = 0;
    /// Raised once, when the game camera has arrived on the request's camera.
    virtual Engine::Observable<ICameraTargetingHandle*> Focused() const = 0;
    virtual bool IsProcessingStarted() const = 0;
    virtual bool IsFocused() const = 0;
    /// Ends the request: the camera goes back to what played before. May be called any number of
    /// times. A request never finished keeps the camera and holds every later request back.
    virtual void Finish() = 0;
};

} // namespace Tarnvale::Gameplay::Interaction

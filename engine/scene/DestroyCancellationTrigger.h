#pragma once

#include "engine/async/Cancellation.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Added to an object by GetCancellationTokenOnDestroy: its token is cancelled when the object is
/// destroyed (at the destroy, whether or not the object was ever active). Not authored; a copy made
/// by Instantiate has a fresh source.
class DestroyCancellationTrigger : public Component {
public:
    DestroyCancellationTrigger() = default;
    DestroyCancellationTrigger(const DestroyCancellationTrigger& other) : Component(other) {}
    ~DestroyCancellationTrigger() override;

    CancellationToken Token() const { return _source.Token(); }

protected:
    void OnDestroy() override;

private:
    void Cancel();

    CancellationTokenSource _source;
};

/// A token cancelled when `component`'s object is destroyed (the object's DestroyCancellationTrigger,
/// added on the first call). For a null or destroyed component the token is already cancelled.
CancellationToken GetCancellationTokenOnDestroy(const Component* component);

} // namespace Engine

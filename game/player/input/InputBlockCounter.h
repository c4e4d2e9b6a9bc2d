#pragma once

#include <memory>

#include "engine/rx/IDisposable.h"

namespace Tarnvale::Gameplay::Player {

/// The count of input-block handles not yet disposed. Handles share the count, so one disposed
/// after its service is gone is still safe.
class InputBlockCounter {
public:
    InputBlockCounter() : _count(std::make_shared<int>(0)) {}

    /// Raises the count by one; the handle's first Dispose lowers it by one, later ones do nothing.
    Engine::DisposablePtr Block();
    int Count() const { return *_count; }

private:
    std::shared_ptr<int> _count;
};

} // namespace Tarnvale::Gameplay::Player

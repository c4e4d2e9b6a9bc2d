#pragma once

#include <memory>
#include <vector>

namespace Tarnvale::Gameplay::Indicators {

class ArrowView;

/// The caller's token for one shown arrow: good for exactly one hide, then dropped.
class IArrowHandle {
public:
    virtual ~IArrowHandle() = default;
};

/// The arrow pools' handle. Handles are recycled through one stack: Retain takes a waiting handle
/// (or makes one when none waits) and Release puts it back, so a released handle is the next
/// Retain's. Main thread only; the handles live for the whole run.
class ArrowHandle final : public IArrowHandle {
public:
    ArrowView* Arrow() const { return _arrow; }

    static ArrowHandle* Retain(ArrowView* arrow);
    static void Release(ArrowHandle* handle);
    /// Handles made since start-up (waiting or handed out).
    static int CreatedCount();

private:
    struct Stack {
        std::vector<std::unique_ptr<ArrowHandle>> made;
        std::vector<ArrowHandle*> waiting;
    };
    static Stack& Pool();

    ArrowView* _arrow = nullptr;
};

} // namespace Tarnvale::Gameplay::Indicators

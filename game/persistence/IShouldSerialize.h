#pragma once

namespace Tarnvale::Persistence {

/// A saved component that may have nothing worth saving: answering false leaves it out of the
/// save file (and an object whose components all answer false is left out too).
class IShouldSerialize {
public:
    virtual ~IShouldSerialize() = default;
    virtual bool ShouldSerialize() const = 0;
};

} // namespace Tarnvale::Persistence

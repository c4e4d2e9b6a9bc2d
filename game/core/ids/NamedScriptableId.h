#pragma once

#include <string>

#include "game/core/ids/ScriptableId.h"

namespace Tarnvale::Core {

/// An id that also carries its asset's name, for messages that name what is missing (sounds,
/// effects). Compared by GUID like every id; an id read from null is empty (no text, the
/// all-zero GUID) and means "none".
class NamedScriptableId : public ScriptableId {
public:
    NamedScriptableId() = default;

    /// The id asset's name (its file name), or empty.
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// True for an id authored as null.
    bool IsEmpty() const { return StringValue().empty(); }

private:
    std::string _name;
};

} // namespace Tarnvale::Core

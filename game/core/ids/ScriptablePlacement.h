#pragma once

#include <string>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Core {

/// An authored placement name ("type": "ScriptablePlacement", "_placement": "..."); nothing in the
/// game reads it yet.
class ScriptablePlacement : public Engine::DataAsset {
public:
    const std::string& Placement() const { return _placement; }

    static const Engine::FieldList<ScriptablePlacement>& Fields();

private:
    std::string _placement;
};

} // namespace Tarnvale::Core

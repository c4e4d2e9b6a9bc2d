#pragma once

#include "engine/reflect/DataAsset.h"
#include "game/core/ids/ScriptableId.h"

namespace Tarnvale::Core {

/// An authored id asset ("type": "ScriptableId"): the asset's GUID is the id. Each load parses the
/// authored text into the id (a text that is no GUID gives the all-zero id).
class ScriptableIdAsset : public Engine::DataAsset {
public:
    const ScriptableId& Id() const { return _id; }

protected:
    void OnSetGuid() override {
        _id.SetStringValue(Guid());
        _id.OnAfterDeserialize();
    }

private:
    ScriptableId _id;
};

} // namespace Tarnvale::Core

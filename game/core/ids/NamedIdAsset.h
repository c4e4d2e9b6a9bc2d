#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/DataAsset.h"
#include "game/core/ids/Guid.h"

namespace Tarnvale::Core {

/// The authored form of a named id of type TId (a `NamedScriptableId`): the asset's GUID is the
/// id, its file name the id's name.
template <typename TId>
class NamedIdAsset : public Engine::DataAsset {
public:
    /// A copy of the id, named after the asset.
    TId Id() const {
        TId id = _id;
        id.SetName(Name());
        return id;
    }

protected:
    /// A text that is no GUID gives the all-zero id and a warning.
    void OnSetGuid() override {
        const std::string& text = this->Guid();
        if (!Core::Guid::TryParse(text))
            Engine::Log::Warning("Id asset '{}' has no valid GUID: '{}'", Name(), text);
        _id = TId();
        _id.SetStringValue(text);
        _id.OnAfterDeserialize();
    }

private:
    TId _id;
};

} // namespace Tarnvale::Core

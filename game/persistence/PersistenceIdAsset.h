#pragma once

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/core/ids/Guid.h"
#include "game/persistence/PersistenceId.h"

namespace Tarnvale::Persistence {

/// An authored saved-object id ("type": "PersistenceId"): the asset's GUID is the id, and "P" its
/// save type as authored (Default when absent; Expedition for the ids of expedition objects). A
/// value outside the save types fails the load.
class PersistenceIdAsset : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "PersistenceId";

    /// The id: this asset's GUID (all zero when the text is no GUID) and its authored save type.
    PersistenceId Id() const { return PersistenceId::CreateWithGuid(_guid, _type); }
    PersistenceType Type() const { return _type; }

    static const Engine::FieldList<PersistenceIdAsset>& Fields();

protected:
    void OnSetGuid() override;

private:
    Core::Guid _guid;
    PersistenceType _type = PersistenceType::Default;
};

} // namespace Tarnvale::Persistence

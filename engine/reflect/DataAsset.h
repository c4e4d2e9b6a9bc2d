#pragma once

#include <string>

namespace Engine {

/// An authored data object shared by everything that refers to it (levels, catalogues, ids).
/// Found by GUID; owned through std::shared_ptr by the asset database and the holders.
class DataAsset {
public:
    virtual ~DataAsset() = default;

    /// The GUID text as authored (32 hex digits or the dashed 36-character form).
    const std::string& Guid() const { return _guid; }
    /// The asset's name (its file name without ".asset.json").
    const std::string& Name() const { return _name; }
    void SetGuid(std::string guid) {
        _guid = std::move(guid);
        OnSetGuid();
    }
    void SetName(std::string name) { _name = std::move(name); }

protected:
    /// Called whenever a GUID is assigned.
    virtual void OnSetGuid() {}

private:
    std::string _guid;
    std::string _name;
};

} // namespace Engine

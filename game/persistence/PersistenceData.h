#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistenceType.h"

namespace Tarnvale::Persistence {

/// Whether one save type is written shortly after any of its values changes.
struct PersistenceDataInfo {
    Persistence::PersistenceType PersistenceType = Persistence::PersistenceType::Default;
    bool IsAutoSave = false;

    static const Engine::FieldList<PersistenceDataInfo>& Fields();
};

/// The layout of the save files, shared by both storages: base file name, extension, the
/// namespace that saved component classes are named in, and the auto-save flag of each type.
class PersistenceData : public Engine::DataAsset {
public:
    /// The asset type name in content files.
    static constexpr const char* kAssetTypeName = "PersistenceData";

    PersistenceData() = default;
    PersistenceData(std::string file, std::string extension, std::string ns, std::vector<PersistenceDataInfo> infos);

    /// `persistentDataPath` joined with the base file name.
    std::filesystem::path GetFilePath(const std::filesystem::path& persistentDataPath) const;
    /// The extension, without the dot.
    const std::string& GetExtension() const { return _extension; }
    /// The namespace of saved component classes ("Tarnvale.Persistence").
    const std::string& GetNamespace() const { return _namespace; }
    /// The auto-save flag of the first entry for `type`. Throws InvalidOperationException when the
    /// asset has no entry for it.
    bool IsAutoSave(Persistence::PersistenceType type) const;

    const std::vector<PersistenceDataInfo>& Infos() const { return _persistenceDataInfos; }

    static const Engine::FieldList<PersistenceData>& Fields();

private:
    std::string _file;
    std::string _extension;
    std::string _namespace;
    std::vector<PersistenceDataInfo> _persistenceDataInfos;
};

} // namespace Tarnvale::Persistence

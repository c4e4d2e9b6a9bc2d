#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/scene/ISceneSource.h"

namespace Engine {

class AssetTypeRegistry;
class ComponentTypeRegistry;
class GameObject;
class Scene;
class SceneManager;

/// Reads the authored content folder:
///   scenes/<Name>.scene.json        {"installers": [names], "objects": [object...]}
///   templates/**/<Name>.template.json  one object (its "name" defaults to <Name>); sub-folders only
///                                   group files, so a name stands for one file in the whole tree
///   data/**/<Name>.asset.json       {"type": name, "guid": GUID, fields...}
/// An object is {"name", "active", "layer" (name or index), "tag", "position", "rotation"
/// (Euler degrees), "scale", "components": [{"type": name, "enabled", fields...}], "children":
/// [object...]}, or {"template": name, ...} for a copy of a template with the same keys applied
/// over it (components and children are added). References: to objects of the same file by
/// path ("Camp/Sawmill"), to data assets by GUID, to templates by name.
///
/// A file that fails (bad JSON, an unknown component or asset type, a missing reference, a field
/// of the wrong type) throws FormatException "<file>: <JSON path>: <what>", and nothing of it is
/// kept: no half-built scene, template or asset stays.
///
/// Templates are built into the manager's template store, once, on first request. Data assets
/// are shared: one instance per GUID, built on first request.
class ContentDatabase : public ISceneSource {
public:
    /// `root` is the content folder. The registries and the manager must outlive the database.
    ContentDatabase(std::filesystem::path root, const ComponentTypeRegistry& components,
                    const AssetTypeRegistry& assets, SceneManager& scenes);
    ~ContentDatabase() override;

    const std::filesystem::path& Root() const { return _root; }

    /// The data asset with that GUID (32 hex digits, or the dashed form; case ignored).
    /// Throws KeyNotFoundException when no asset file has it, FormatException for a bad file.
    std::shared_ptr<DataAsset> FindAsset(const std::string& guid);
    template <typename A>
    std::shared_ptr<A> FindAsset(const std::string& guid) { return std::dynamic_pointer_cast<A>(FindAsset(guid)); }
    /// Every GUID of the data folder, in file path order.
    std::vector<std::string> AssetGuids();
    /// The GUIDs of the assets whose files name that type, in file path order.
    std::vector<std::string> AssetGuidsOfType(const std::string& type);

    /// The root of the named template in the template store. Throws KeyNotFoundException when
    /// there is no such file, FormatException for a bad file.
    GameObject* LoadTemplate(const std::string& name);

    bool HasScene(const std::string& name) const override;
    void BuildScene(const std::string& name, Scene& scene) override;

    /// Normalises a GUID text to 32 lower-case hex digits; empty when it is not a GUID.
    static std::string NormalizeGuid(const std::string& text);

private:
    friend class ContentReader;
    struct AssetFile {
        std::filesystem::path path;
        std::string guid;
        std::string type;
    };

    void IndexAssets();
    std::filesystem::path FindTemplateFile(const std::string& fileName) const;

    std::filesystem::path _root;
    const ComponentTypeRegistry& _components;
    const AssetTypeRegistry& _assetTypes;
    SceneManager& _scenes;
    bool _indexed = false;
    std::vector<AssetFile> _assetFiles;
    std::unordered_map<std::string, size_t> _assetIndex;
    std::unordered_map<std::string, std::shared_ptr<DataAsset>> _assets;
    std::unordered_set<std::string> _assetsLoading;
    std::unordered_map<std::string, GameObject*> _templates;
    std::unordered_set<std::string> _templatesLoading;
};

} // namespace Engine

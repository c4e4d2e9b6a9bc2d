/*
 * Finds authored files under the content root and turns them into shared data assets, template
 * objects and scene contents. Assets go through an index of the data folder, built on the first
 * asset request; templates and scenes are looked up by file name. Each load makes a ContentReader
 * for its one file, which calls back into FindAsset and LoadTemplate for references, so both can
 * be re-entered. Their caches and the set of loading templates keep such nested calls from
 * looping.
 */
#include "engine/content/ContentDatabase.h"

#include <algorithm>
#include <cctype>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentReader.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace Engine {

namespace {

constexpr std::string_view AssetSuffix = ".asset.json";

// The size check comes first because the unsigned subtraction would wrap around for a text shorter
// than the suffix.
bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

ContentDatabase::ContentDatabase(std::filesystem::path root, const ComponentTypeRegistry& components,
                                 const AssetTypeRegistry& assets, SceneManager& scenes)
    : _root(std::move(root)), _components(components), _assetTypes(assets), _scenes(scenes) {}

ContentDatabase::~ContentDatabase() = default;

// Accepts 32 hex digits, or 36 characters with dashes at 8, 13, 18 and 23; the 36 lose their 4
// dashes, so both forms end as the same 32-digit key. A dash anywhere else fails the hex test.
std::string ContentDatabase::NormalizeGuid(const std::string& text) {
    std::string out;
    const bool dashed = text.size() == 36;
    if (text.size() != 32 && !dashed)
        return {};
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (dashed && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (c != '-')
                return {};
            continue;
        }
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

// Fills local containers and sets the members last, so a file that throws leaves the database
// unindexed and the next request scans again. One file without a valid, unique GUID therefore
// fails every asset request, not just its own.
void ContentDatabase::IndexAssets() {
    if (_indexed)
        return;
    std::vector<AssetFile> files;
    const auto dataRoot = _root / "data";
    std::error_code error;
    if (std::filesystem::is_directory(dataRoot, error))
        for (const auto& item : std::filesystem::recursive_directory_iterator(dataRoot))
            if (item.is_regular_file() && EndsWith(item.path().filename().string(), AssetSuffix))
                files.push_back({item.path(), {}, {}});
    // Directory iteration has no fixed order; sorting gives the GUID lists their path order and
    // makes a duplicate blame the same file on each run.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    std::unordered_map<std::string, size_t> index;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string fileName = files[i].path.filename().string();
        const Json j = ContentReader::ReadFile(files[i].path, fileName);
        ReadContext ctx(fileName);
        ReadScope scope(ctx, "guid");
        // Tested left to right, since operator[] on a const JSON object must not be given an
        // absent key.
        if (!j.is_object() || !j.contains("guid") || !j["guid"].is_string())
            ctx.Fail("expected the asset's GUID");
        files[i].guid = NormalizeGuid(j["guid"].get<std::string>());
        // A missing or non-text type is let through here; FindAsset reports it when that asset is
        // requested.
        if (auto type = j.find("type"); type != j.end() && type->is_string())
            files[i].type = type->get<std::string>();
        if (files[i].guid.empty())
            ctx.Fail("expected a GUID (32 hex digits or the dashed form)");
        if (auto [it, added] = index.emplace(files[i].guid, i); !added)
            ctx.Fail("GUID already used by " + files[it->second].path.filename().string());
    }
    _assetFiles = std::move(files);
    _assetIndex = std::move(index);
    _indexed = true;
}

std::vector<std::string> ContentDatabase::AssetGuids() {
    IndexAssets();
    std::vector<std::string> out;
    for (const auto& file : _assetFiles)
        out.push_back(file.guid);
    return out;
}

std::vector<std::string> ContentDatabase::AssetGuidsOfType(const std::string& type) {
    IndexAssets();
    std::vector<std::string> out;
    for (const auto& file : _assetFiles)
        if (file.type == type)
            out.push_back(file.guid);
    return out;
}

std::shared_ptr<DataAsset> ContentDatabase::FindAsset(const std::string& guid) {
    IndexAssets();
    const std::string key = NormalizeGuid(guid);
    // An asset being read is handed out as it is, so that assets may refer to each other.
    if (auto it = _assets.find(key); it != _assets.end())
        return it->second;
    // A malformed GUID normalises to an empty key, which IndexAssets never stores, so it ends as
    // not found too.
    auto found = _assetIndex.find(key);
    if (key.empty() || found == _assetIndex.end())
        throw KeyNotFoundException("No data asset has GUID '" + guid + "'");
    const AssetFile& file = _assetFiles[found->second];
    const std::string fileName = file.path.filename().string();
    const Json j = ContentReader::ReadFile(file.path, fileName);
    ContentReader reader(*this, fileName, nullptr);
    std::string typeName;
    {
        ReadScope scope(reader, "type");
        if (!j.contains("type"))
            reader.Fail("expected the asset's type");
        Codec<std::string>::Read(typeName, j["type"], reader);
    }
    const AssetTypeRegistry::Entry* entry = _assetTypes.Find(typeName);
    if (!entry) {
        ReadScope scope(reader, "type");
        reader.Fail("unknown data asset type '" + typeName + "'");
    }
    std::shared_ptr<DataAsset> asset = entry->create();
    // "Potion.asset.json" has 17 characters; less the 11 of the suffix, the name is "Potion".
    // IndexAssets lists only files with this suffix, so the subtraction cannot wrap.
    asset->SetName(fileName.substr(0, fileName.size() - AssetSuffix.size()));
    asset->SetGuid(j["guid"].get<std::string>());
    // Stored before reading: two assets that refer to each other come back here through
    // ContentReader::FindAsset, and without this entry each would create the other without end.
    _assets[key] = asset;
    try {
        entry->read(*asset, j, reader);
        reader.ResolveReferences();
    } catch (...) {
        _assets.erase(key);
        throw;
    }
    return asset;
}

// Templates are grouped in sub-folders (screens/, hud/, ...) but named without them, so a name
// must stand for one file only.
std::filesystem::path ContentDatabase::FindTemplateFile(const std::string& fileName) const {
    const auto templatesRoot = _root / "templates";
    std::error_code error;
    if (std::filesystem::is_regular_file(templatesRoot / fileName, error))
        return templatesRoot / fileName;
    std::filesystem::path found;
    if (!std::filesystem::is_directory(templatesRoot, error))
        return found;
    for (auto it = std::filesystem::recursive_directory_iterator(templatesRoot, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error) || it->path().filename() != fileName)
            continue;
        // The walk goes on after a match, since a second file of the same name may still follow.
        if (!found.empty())
            throw FormatException(fileName + ": /: two templates have this name (" +
                                  std::filesystem::relative(found, templatesRoot).string() + " and " +
                                  std::filesystem::relative(it->path(), templatesRoot).string() + ")");
        found = it->path();
    }
    return found;
}

// The first request builds the object in the template store; later ones return the same root. The
// map holds plain pointers and does not own the objects.
GameObject* ContentDatabase::LoadTemplate(const std::string& name) {
    if (auto it = _templates.find(name); it != _templates.end())
        return it->second;
    const std::string fileName = name + ".template.json";
    if (name.empty() || name.find_first_of("/\\") != std::string::npos)
        throw KeyNotFoundException("No template is named '" + name + "'");
    const auto path = FindTemplateFile(fileName);
    if (path.empty())
        throw KeyNotFoundException("No template is named '" + name + "'");
    // If A contains B and B contains A, the second request for A arrives while its name is still
    // in this set. The FormatException passes unchanged through ContentReader::FindTemplate, and
    // each LoadTemplate on the way out clears its own name and partial root.
    if (_templatesLoading.count(name))
        throw FormatException(fileName + ": /: the template contains itself");
    const Json j = ContentReader::ReadFile(path, fileName);
    ContentReader reader(*this, fileName, &_scenes.TemplateStore());
    _templatesLoading.insert(name);
    try {
        reader.ReadObject(j, _scenes.TemplateStore(), nullptr, name);
        reader.ResolveReferences();
    } catch (...) {
        _templatesLoading.erase(name);
        GameObject::DestroyImmediate(reader.FirstRoot());
        throw;
    }
    _templatesLoading.erase(name);
    return _templates[name] = reader.FirstRoot();
}

bool ContentDatabase::HasScene(const std::string& name) const {
    std::error_code error;
    return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
           std::filesystem::is_regular_file(_root / "scenes" / (name + ".scene.json"), error);
}

// Unlike LoadTemplate it caches nothing: each call reads the file again and adds its objects to
// the given scene.
void ContentDatabase::BuildScene(const std::string& name, Scene& scene) {
    const std::string fileName = name + ".scene.json";
    if (!HasScene(name))
        throw KeyNotFoundException("No scene is named '" + name + "'");
    const Json j = ContentReader::ReadFile(_root / "scenes" / fileName, fileName);
    ContentReader reader(*this, fileName, &scene);
    if (!j.is_object())
        reader.Fail("expected an object with \"installers\" and \"objects\"");
    // Checked before anything is added to the scene, so a misspelt key stops the load instead of
    // being ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "installers" && it.key() != "objects") {
            ReadScope scope(reader, it.key());
            reader.Fail("unknown key (expected installers or objects)");
        }
    if (auto it = j.find("installers"); it != j.end()) {
        ReadScope scope(reader, "installers");
        std::vector<std::string> installers;
        Codec<std::vector<std::string>>::Read(installers, *it, reader);
        scene.SetContextInstallers(std::move(installers));
    }
    ReadScope scope(reader, "objects");
    auto objects = j.find("objects");
    if (objects == j.end() || !objects->is_array())
        reader.Fail("expected an array of objects");
    for (size_t i = 0; i < objects->size(); ++i) {
        ReadScope item(reader, i);
        reader.ReadObject((*objects)[i], scene, nullptr, "");
    }
    // Resolved once all roots exist, so an object may refer to one that comes later in the file.
    reader.ResolveReferences();
}

} // namespace Engine

#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/ReadContext.h"

namespace Engine {

class ContentDatabase;
class GameObject;
class Scene;

/// Internal to engine/content: reads the objects of one file and resolves its references.
class ContentReader : public ReadContext {
public:
    using Json = nlohmann::ordered_json;

    ContentReader(ContentDatabase& database, std::string fileName, Scene* scene);

    /// Parses a file; throws FormatException "<file>: invalid JSON: ..." or "<file>: cannot be read".
    static Json ReadFile(const std::filesystem::path& path, const std::string& fileName);

    /// Reads one object (and its subtree) under `parent`, or as a root of `scene`.
    GameObject* ReadObject(const Json& j, Scene& scene, GameObject* parent, const std::string& defaultName);
    /// The first root object this reader made (to drop it when the file fails).
    GameObject* FirstRoot() const { return _firstRoot; }
    /// Resolves the object references gathered while reading; throws for a missing object.
    void ResolveReferences();

    void DeferObjectReference(const std::string& objectPath, std::function<void(GameObject*)> assign) override;
    std::shared_ptr<DataAsset> FindAsset(const std::string& guid) override;
    GameObject* FindTemplate(const std::string& name) override;

private:
    struct Pending {
        std::string location;
        std::string path;
        std::function<void(GameObject*)> assign;
    };

    GameObject* MakeObject(const Json& j, Scene& scene, GameObject* parent, const std::string& defaultName);
    void ReadComponents(const Json& j, GameObject& object);
    void ApplyObjectKeys(const Json& j, GameObject& object);
    GameObject* FindObject(const std::string& path) const;

    ContentDatabase& _database;
    Scene* _scene;
    GameObject* _firstRoot = nullptr;
    std::vector<Pending> _pending;
};

} // namespace Engine

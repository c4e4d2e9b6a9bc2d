/*
 * Turns the JSON of one content file into live objects and links them. ReadObject handles an
 * object and then recurses into its children, with a ReadScope at each step so that an error names
 * its place in the file. References to objects are only collected on the way, as their targets may
 * not exist yet; the owner must call ResolveReferences once everything is read. Assets and
 * templates are fetched at once through the database, which may start another reader for another
 * file.
 */
#include "engine/content/ContentReader.h"

#include <fstream>
#include <sstream>

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {

constexpr const char* ObjectKeys[] = {"name", "template", "active", "layer", "tag", "position",
                                      "rotation", "scale", "components", "children"};

bool IsObjectKey(const std::string& key) {
    for (const char* k : ObjectKeys)
        if (key == k)
            return true;
    return false;
}

} // namespace

ContentReader::ContentReader(ContentDatabase& database, std::string fileName, Scene* scene)
    : ReadContext(std::move(fileName)), _database(database), _scene(scene) {}

ContentReader::Json ContentReader::ReadFile(const std::filesystem::path& path, const std::string& fileName) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FormatException(fileName + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    // The JSON library's exceptions become FormatException, so callers meet one type for a bad
    // file.
    try {
        return Json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        throw FormatException(fileName + ": invalid JSON: " + e.what());
    }
}

GameObject* ContentReader::ReadObject(const Json& j, Scene& scene, GameObject* parent, const std::string& defaultName) {
    if (!j.is_object())
        Fail("expected an object");
    // Unknown keys are refused before MakeObject runs, so an object with a misspelt key is not
    // created.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!IsObjectKey(it.key())) {
            ReadScope scope(*this, it.key());
            Fail("unknown object key (expected name, template, active, layer, tag, position, rotation, scale, "
                 "components or children)");
        }
    GameObject* object = MakeObject(j, scene, parent, defaultName);
    // The order matters: a transform-type component replaces the object's transform, so position,
    // rotation and scale must be applied afterwards or they would go to the old one.
    ReadComponents(j, *object);
    ApplyObjectKeys(j, *object);
    if (auto it = j.find("children"); it != j.end()) {
        ReadScope scope(*this, "children");
        if (!it->is_array())
            Fail("expected an array");
        for (size_t i = 0; i < it->size(); ++i) {
            ReadScope item(*this, i);
            ReadObject((*it)[i], scene, object, "");
        }
    }
    return object;
}

// The name comes from "name", else from defaultName. A template copy may do without either and
// keeps the name Instantiate gave it; a plain object with an empty name is refused.
GameObject* ContentReader::MakeObject(const Json& j, Scene& scene, GameObject* parent, const std::string& defaultName) {
    std::string name = defaultName;
    if (auto it = j.find("name"); it != j.end()) {
        ReadScope scope(*this, "name");
        Codec<std::string>::Read(name, *it, *this);
    }
    GameObject* object = nullptr;
    if (auto it = j.find("template"); it != j.end()) {
        ReadScope scope(*this, "template");
        std::string templateName;
        Codec<std::string>::Read(templateName, *it, *this);
        GameObject* source = FindTemplate(templateName);
        object = parent ? GameObject::Instantiate(*source, parent->GetTransform()) : GameObject::Instantiate(*source, scene);
        if (!name.empty())
            object->SetName(name);
    } else {
        if (name.empty()) {
            ReadScope scope(*this, "name");
            Fail("expected the object's name");
        }
        object = parent ? parent->CreateChild(name) : scene.CreateGameObject(name);
    }
    // Recorded before components and children are read, so that LoadTemplate can destroy the
    // partial tree when a later step throws.
    if (!parent && !_firstRoot)
        _firstRoot = object;
    return object;
}

void ContentReader::ReadComponents(const Json& j, GameObject& object) {
    auto it = j.find("components");
    if (it == j.end())
        return;
    ReadScope scope(*this, "components");
    if (!it->is_array())
        Fail("expected an array");
    for (size_t i = 0; i < it->size(); ++i) {
        ReadScope item(*this, i);
        const Json& c = (*it)[i];
        if (!c.is_object())
            Fail("expected an object");
        auto type = c.find("type");
        std::string typeName;
        {
            ReadScope typeScope(*this, "type");
            if (type == c.end())
                Fail("expected the component's type");
            Codec<std::string>::Read(typeName, *type, *this);
        }
        const ComponentTypeRegistry::Entry* entry = _database._components.Find(typeName);
        if (!entry) {
            ReadScope typeScope(*this, "type");
            Fail("unknown component type '" + typeName + "'");
        }
        Component* component = object.AddComponent(entry->create(), entry->info);
        // A transform type replaces the object's transform; read into the one in place.
        if (dynamic_cast<Transform*>(component))
            component = object.GetTransform();
        entry->read(*component, c, *this);
        // Applied after the fields are read; without the key the component keeps the state it has.
        if (auto enabled = c.find("enabled"); enabled != c.end()) {
            ReadScope enabledScope(*this, "enabled");
            bool value = true;
            Codec<bool>::Read(value, *enabled, *this);
            component->SetEnabled(value);
        }
    }
}

// Touches only what the file mentions, so a template copy keeps its source's other values. The
// transform is fetched here, after ReadComponents, because that step may have replaced it.
void ContentReader::ApplyObjectKeys(const Json& j, GameObject& object) {
    Transform& t = *object.GetTransform();
    if (auto it = j.find("position"); it != j.end()) {
        ReadScope scope(*this, "position");
        glm::vec3 v = t.LocalPosition();
        Codec<glm::vec3>::Read(v, *it, *this);
        t.SetLocalPosition(v);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        ReadScope scope(*this, "rotation");
        glm::quat q = t.LocalRotation();
        Codec<glm::quat>::Read(q, *it, *this);
        t.SetLocalRotation(q);
    }
    if (auto it = j.find("scale"); it != j.end()) {
        ReadScope scope(*this, "scale");
        glm::vec3 v = t.LocalScale();
        Codec<glm::vec3>::Read(v, *it, *this);
        t.SetLocalScale(v);
    }
    if (auto it = j.find("tag"); it != j.end()) {
        ReadScope scope(*this, "tag");
        std::string tag;
        Codec<std::string>::Read(tag, *it, *this);
        object.SetTag(tag);
    }
    if (auto it = j.find("layer"); it != j.end()) {
        ReadScope scope(*this, "layer");
        if (it->is_string()) {
            const int layer = Layers::NameToLayer(it->get<std::string>());
            if (layer < 0)
                Fail("no layer is named '" + it->get<std::string>() + "'");
            object.SetLayer(layer);
        } else {
            int layer = 0;
            Codec<int>::Read(layer, *it, *this);
            // The upper bound is exclusive: by the 0..31 of the message, 31 is accepted and 32
            // refused.
            if (layer < 0 || layer >= Layers::Count)
                Fail("expected a layer index in 0..31");
            object.SetLayer(layer);
        }
    }
    if (auto it = j.find("active"); it != j.end()) {
        ReadScope scope(*this, "active");
        bool active = true;
        Codec<bool>::Read(active, *it, *this);
        object.SetActive(active);
    }
}

// Path() is taken now because the scopes that make it up have closed by the time references are
// resolved. The assign callback runs in ResolveReferences, so whatever it captures must still
// exist then.
void ContentReader::DeferObjectReference(const std::string& objectPath, std::function<void(GameObject*)> assign) {
    _pending.push_back({Path(), objectPath, std::move(assign)});
}

// Paths in a scene file are searched in the whole scene. The template store is shared by all
// templates, so there the search is held to this file's own root. A data asset's reader is given
// no scene and makes no root, so an object reference from it finds nothing.
GameObject* ContentReader::FindObject(const std::string& path) const {
    if (_scene && _scene->State() != SceneState::Store)
        return _scene->Find(path);
    // In a template file paths start at the template's root.
    if (!_firstRoot)
        return nullptr;
    const std::string& rootName = _firstRoot->Name();
    if (path == rootName)
        return _firstRoot;
    // With root "Camp", the path "Camp/Sawmill" has its slash at index 4, and "Sawmill" is looked
    // up from the root; "Campfire" has an f there and finds nothing.
    if (path.size() > rootName.size() && path.compare(0, rootName.size(), rootName) == 0 && path[rootName.size()] == '/') {
        Transform* found = _firstRoot->GetTransform()->Find(std::string_view(path).substr(rootName.size() + 1));
        return found ? found->GetGameObject() : nullptr;
    }
    return nullptr;
}

// Errors use the location saved by DeferObjectReference, not the present path. An assign callback
// must not defer another reference, as growing _pending would invalidate this loop.
void ContentReader::ResolveReferences() {
    for (auto& pending : _pending) {
        GameObject* object = FindObject(pending.path);
        if (!object)
            throw FormatException(FileName() + ": " + pending.location + ": no object at path '" + pending.path + "'");
        pending.assign(object);
    }
    _pending.clear();
}

// Only a missing asset is restated as an error at this file's current path. A FormatException from
// the asset's own file passes through, so the message names the file that failed.
std::shared_ptr<DataAsset> ContentReader::FindAsset(const std::string& guid) {
    try {
        return _database.FindAsset(guid);
    } catch (const KeyNotFoundException&) {
        Fail("no data asset has GUID '" + guid + "'");
    }
}

// Splits errors as FindAsset does; a first request builds the template here, through a second
// reader, before this one goes on.
GameObject* ContentReader::FindTemplate(const std::string& name) {
    try {
        return _database.LoadTemplate(name);
    } catch (const KeyNotFoundException&) {
        Fail("no template is named '" + name + "'");
    }
}

} // namespace Engine

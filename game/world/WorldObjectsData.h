#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::World {

/// One catalogue entry of a world object: a display name (for authoring), its id and its icon.
class WorldObjectData {
public:
    WorldObjectData() = default;
    /// Authoring, for catalogues built by code.
    WorldObjectData(std::string name, std::shared_ptr<WorldObjectId> id, std::string sprite)
        : _name(std::move(name)), _id(std::move(id)), _sprite(std::move(sprite)) {}

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::shared_ptr<WorldObjectId>& Id() const { return _id; }
    /// The icon's sprite name.
    const std::string& Sprite() const { return _sprite; }

    static const Engine::FieldList<WorldObjectData>& Fields();

private:
    std::string _name;
    std::shared_ptr<WorldObjectId> _id;
    std::string _sprite;
};

/// The catalogue of world objects (ids and icons) that screens show.
class WorldObjectsData : public Engine::DataAsset {
public:
    /// The first entry whose id equals `id`, or null.
    const WorldObjectData* GetData(const WorldObjectId& id) const;
    const std::vector<WorldObjectData>& Data() const { return _data; }
    /// Authoring, for catalogues built by code.
    void SetData(std::vector<WorldObjectData> data) { _data = std::move(data); }

    static const Engine::FieldList<WorldObjectsData>& Fields();

private:
    std::vector<WorldObjectData> _data;
};

} // namespace Tarnvale::World

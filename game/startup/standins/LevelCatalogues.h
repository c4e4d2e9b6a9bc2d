#pragma once

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/core/ids/ScriptableId.h"

namespace Tarnvale::Standins {

// Least forms of the level's catalogue assets, authored under content/data/levels/ and bound
// into the level object scope. Their owners give them their entries.

/// The level's weapon catalogue.
class WeaponsData : public Engine::DataAsset {};
/// The level's shop asset.
class ShopData : public Engine::DataAsset {};
/// The level's advert offer asset.
class AdOfferData : public Engine::DataAsset {};

/// The level's sounds; the start-up asks it for the main music.
class SoundsData : public Engine::DataAsset {
public:
    const Core::ScriptableId& MainMusicSoundId() const { return _mainMusicSoundId; }

private:
    Core::ScriptableId _mainMusicSoundId;
};

} // namespace Tarnvale::Standins

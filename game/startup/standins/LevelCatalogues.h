#pragma once

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Standins {

// Least forms of the level's catalogue assets, authored under content/data/levels/ and bound
// into the level object scope. Their owners give them their entries.

/// The level's advert offer asset.
class AdOfferData : public Engine::DataAsset {};

} // namespace Tarnvale::Standins

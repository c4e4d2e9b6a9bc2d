#pragma once

#include "engine/scene/Component.h"

namespace Tarnvale::Gameplay::Areas {

/// The base of the views that draw a range on a world-space canvas (a weapon's search range, a
/// melee sector, a line attack).
class SearchAreaView : public Engine::Component {
protected:
    SearchAreaView() = default;
    SearchAreaView(const SearchAreaView&) = default;
};

} // namespace Tarnvale::Gameplay::Areas

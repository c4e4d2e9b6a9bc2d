#pragma once

#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "game/core/pools/IdTemplatePools.h"

namespace Tarnvale::Gameplay::Indicators {

/// The level's indicator templates by id: the key chooses the template, so a kind of target brings
/// its own look.
class OffscreenIndicatorsPool final : public Pools::IdTemplatePools {
public:
    OffscreenIndicatorsPool() = default;
    OffscreenIndicatorsPool(const OffscreenIndicatorsPool& other) = default;

    static const Engine::FieldList<OffscreenIndicatorsPool>& Fields();

protected:
    std::string PoolTypeName() const override { return "OffscreenIndicatorsPool"; }
};

} // namespace Tarnvale::Gameplay::Indicators

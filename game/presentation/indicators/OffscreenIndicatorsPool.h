#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/core/ids/ScriptableId.h"
#include "game/core/pools/InjectingKeyedTemplatePoolsStorageBehaviour.h"

namespace Tarnvale::Core {
class ScriptableIdAsset;
}

namespace Tarnvale::Gameplay::Indicators {

/// One authored pair of the indicator pool: an id asset and the indicator template of that kind.
struct OffscreenIndicatorBinding {
    std::shared_ptr<Core::ScriptableIdAsset> _key;
    Engine::TemplateRef _template;
    static const Engine::FieldList<OffscreenIndicatorBinding>& Fields();
};

/// The level's indicator templates by id: the key chooses the template, so a kind of target brings
/// its own look. Its pools are made when the level's container injects it.
class OffscreenIndicatorsPool final : public Pools::InjectingKeyedTemplatePoolsStorageBehaviour<Core::ScriptableId> {
public:
    OffscreenIndicatorsPool() = default;
    OffscreenIndicatorsPool(const OffscreenIndicatorsPool& other)
        : Pools::InjectingKeyedTemplatePoolsStorageBehaviour<Core::ScriptableId>(other), _authored(other._authored) {}

    /// Takes the authored pairs as bindings, then makes the pools over `resolver`. Throws
    /// InvalidOperationException naming this object when a pair lacks its id or template.
    void Inject(Engine::IResolver& resolver) override;

    static const Engine::FieldList<OffscreenIndicatorsPool>& Fields();

private:
    std::vector<OffscreenIndicatorBinding> _authored;
};

} // namespace Tarnvale::Gameplay::Indicators

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/core/ids/ScriptableId.h"
#include "game/core/pools/InjectingKeyedTemplatePoolsStorageBehaviour.h"

namespace Tarnvale::Core {
class ScriptableIdAsset;
}

namespace Tarnvale::Pools {

/// One authored pair of a keyed pool: an id asset and the template of that kind.
struct IdTemplateBinding {
    std::shared_ptr<Core::ScriptableIdAsset> _key;
    Engine::TemplateRef _template;
    static const Engine::FieldList<IdTemplateBinding>& Fields();
};

/// Pools of templates keyed by id assets, authored as a "_bindings" list of pairs: the key chooses
/// the template, so a kind of target brings its own look. The pools are made when the level's
/// container injects the component.
class IdTemplatePools : public InjectingKeyedTemplatePoolsStorageBehaviour<Core::ScriptableId> {
public:
    IdTemplatePools() = default;
    IdTemplatePools(const IdTemplatePools& other)
        : InjectingKeyedTemplatePoolsStorageBehaviour<Core::ScriptableId>(other), _authored(other._authored) {}

    /// Takes the authored pairs as bindings, then makes the pools over `resolver`. Throws
    /// InvalidOperationException naming this object when a pair lacks its id or template.
    void Inject(Engine::IResolver& resolver) override;

    static const Engine::FieldList<IdTemplatePools>& Fields();

protected:
    /// The component's type name, for the messages.
    virtual std::string PoolTypeName() const { return "IdTemplatePools"; }

private:
    std::vector<IdTemplateBinding> _authored;
};

} // namespace Tarnvale::Pools

/*
 * Turns authored id and template pairs into the base class's bindings when the container injects
 * the component. Inject checks and converts the whole list first, and only then lets the base make
 * its storage.
 */
#include "game/core/pools/IdTemplatePools.h"

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/core/ids/ScriptableIdAsset.h"

namespace Tarnvale::Pools {

const Engine::FieldList<IdTemplateBinding>& IdTemplateBinding::Fields() {
    static const Engine::FieldList<IdTemplateBinding> fields = Engine::FieldList<IdTemplateBinding>("IdTemplateBinding")
                                                                   .Field("_key", &IdTemplateBinding::_key)
                                                                   .Field("_template", &IdTemplateBinding::_template);
    return fields;
}

const Engine::FieldList<IdTemplatePools>& IdTemplatePools::Fields() {
    // The authored name "_bindings" fills _authored here, not the base's private member of that
    // name.
    static const Engine::FieldList<IdTemplatePools> fields =
        Engine::FieldList<IdTemplatePools>("IdTemplatePools").Field("_bindings", &IdTemplatePools::_authored);
    return fields;
}

void IdTemplatePools::Inject(Engine::IResolver& resolver) {
    std::vector<KeyedTemplateBinding<Core::ScriptableId>> bindings;
    bindings.reserve(_authored.size());
    for (size_t i = 0; i < _authored.size(); ++i) {
        const IdTemplateBinding& pair = _authored[i];
        // The index counts from zero: a fault in the second pair is reported as _bindings[1].
        const std::string where =
            PoolTypeName() + " on '" + GetGameObject()->Path() + "': _bindings[" + std::to_string(i) + "]";
        if (!pair._key)
            throw Engine::InvalidOperationException(where + " has no _key (an id asset).");
        if (!pair._template.root)
            throw Engine::InvalidOperationException(where + "._template names no template ('" + pair._template.name + "').");
        bindings.push_back({pair._key->Id(), pair._template.root});
    }
    // Reached only when every pair passed, so a throw above leaves the base's bindings unchanged.
    SetBindings(std::move(bindings));
    // The qualified name runs the base version, which calls Construct; unqualified, this would
    // recurse.
    InjectingKeyedTemplatePoolsStorageBehaviour<Core::ScriptableId>::Inject(resolver);
}

} // namespace Tarnvale::Pools

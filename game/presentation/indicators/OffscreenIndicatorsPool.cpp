#include "game/presentation/indicators/OffscreenIndicatorsPool.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/core/ids/ScriptableIdAsset.h"

namespace Tarnvale::Gameplay::Indicators {

const Engine::FieldList<OffscreenIndicatorBinding>& OffscreenIndicatorBinding::Fields() {
    static const Engine::FieldList<OffscreenIndicatorBinding> fields =
        Engine::FieldList<OffscreenIndicatorBinding>("OffscreenIndicatorBinding")
            .Field("_key", &OffscreenIndicatorBinding::_key)
            .Field("_template", &OffscreenIndicatorBinding::_template);
    return fields;
}

const Engine::FieldList<OffscreenIndicatorsPool>& OffscreenIndicatorsPool::Fields() {
    static const Engine::FieldList<OffscreenIndicatorsPool> fields =
        Engine::FieldList<OffscreenIndicatorsPool>("OffscreenIndicatorsPool").Field("_bindings", &OffscreenIndicatorsPool::_authored);
    return fields;
}

void OffscreenIndicatorsPool::Inject(Engine::IResolver& resolver) {
    std::vector<Pools::KeyedTemplateBinding<Core::ScriptableId>> bindings;
    bindings.reserve(_authored.size());
    for (size_t i = 0; i < _authored.size(); ++i) {
        const OffscreenIndicatorBinding& pair = _authored[i];
        const std::string where = "OffscreenIndicatorsPool on '" + GetGameObject()->Path() + "': _bindings[" +
                                  std::to_string(i) + "]";
        if (!pair._key)
            throw Engine::InvalidOperationException(where + " has no _key (an id asset).");
        if (!pair._template.root)
            throw Engine::InvalidOperationException(where + "._template names no template ('" + pair._template.name + "').");
        bindings.push_back({pair._key->Id(), pair._template.root});
    }
    SetBindings(std::move(bindings));
    InjectingKeyedTemplatePoolsStorageBehaviour<Core::ScriptableId>::Inject(resolver);
}

} // namespace Tarnvale::Gameplay::Indicators

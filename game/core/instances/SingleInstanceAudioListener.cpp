#include "game/core/instances/SingleInstanceAudioListener.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Utils {

const Engine::FieldList<SingleInstanceAudioListener>& SingleInstanceAudioListener::Fields() {
    using S = SingleInstanceAudioListener;
    // The member is the base's; the list names it as this class's.
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("SingleInstanceAudioListener").Field("_component", static_cast<Engine::AudioListener* S::*>(&S::_component));
    return fields;
}

} // namespace Tarnvale::Utils

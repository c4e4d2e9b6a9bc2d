#include "game/persistence/PersistentObject.h"

namespace Tarnvale::Persistence {

void PersistentObject::SetBindingObserver(PersistentComponent& component) {
    if (component.OnPropertyChanged())
        return;
    // Weak: a feature may keep a component after its object is gone; its changes then go nowhere.
    component.SetOnPropertyChanged([self = weak_from_this()](bool force) {
        if (auto object = self.lock())
            if (object->_onBindingChanged)
                object->_onBindingChanged(force);
    });
}

} // namespace Tarnvale::Persistence

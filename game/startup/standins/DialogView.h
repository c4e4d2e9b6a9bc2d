#pragma once

#include <functional>
#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/world/IDialogView.h"

namespace Tarnvale::Standins {

/// Least form of an NPC's dialog block: it binds the saved record of its object's id, shows
/// nothing and completes at once.
class DialogView final : public Engine::Component, public World::IDialogView {
public:
    DialogView() = default;
    DialogView(const DialogView& other) : Engine::Component(other) {}

    void Init(World::WorldObjectFlow& flow) override;
    void RunDialog(std::function<void()> onComplete) override;
    Persistence::DialogPersistentComponent* DialogPersistence() const override { return _record.get(); }

    static const Engine::FieldList<DialogView>& Fields();

private:
    std::shared_ptr<Persistence::DialogPersistentComponent> _record;
};

} // namespace Tarnvale::Standins

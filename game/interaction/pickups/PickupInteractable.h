#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/interactables/InteractableBase.h"
#include "game/interaction/pickups/PickupConfig.h"
#include "game/presentation/audio/SoundId.h"
#include "game/presentation/vfx/VfxId.h"

namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::World {
class ConfigIdProvider;
}

namespace Tarnvale::Gameplay::Pickup {

class IPickupFeedback;
class IPickupItems;
class PickupFlow;

/// The trigger side of a pickup: the first interaction of the player pays every row of the
/// config, plays the collect sound and effect and sets the flow's collected flag; later
/// interactions do nothing. Each row is paid on its own, so a failing row (logged with the
/// pickup's and the row's name) or a failing sound or effect never stops the flag from being set:
/// no row is ever paid twice.
class PickupInteractable : public Interaction::InteractableBase {
public:
    static constexpr float kToastHeight = 5.0f;
    static constexpr const char* kTransactionType = "Pickup";

    PickupInteractable() = default;
    PickupInteractable(const PickupInteractable& other)
        : InteractableBase(other), _configId(other._configId), _collectVfxId(other._collectVfxId),
          _collectSoundId(other._collectSoundId) {}

    /// Pays the rows without sound, effect or flag.
    void CheatGiveReward(Interaction::IInteractAgent& agent);

    /// Authoring, for objects built by code.
    void Set(World::ConfigIdProvider* configId, Vfx::VfxId collectVfxId, Audio::SoundId collectSoundId) {
        _configId = configId;
        _collectVfxId = std::move(collectVfxId);
        _collectSoundId = std::move(collectSoundId);
    }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PickupInteractable>& Fields();

protected:
    /// Throws ArgumentException "Can not resolve ID = <id>" when its config is missing, and
    /// InvalidOperationException when it sits on no PickupFlow.
    void OnInit() override;
    Engine::Task<> OnInteractAsync(Interaction::IInteractAgent& agent, Engine::CancellationToken ct) override;

private:
    void GiveReward(Interaction::IInteractAgent& agent);
    void GiveRow(Interaction::IInteractAgent& agent, const Consumables::RewardAmountConfig& row);
    void PlayCollectSound();
    void PlayCollectVfx(Interaction::IInteractAgent& agent);

    World::ConfigIdProvider* _configId = nullptr;
    Vfx::VfxId _collectVfxId;
    Audio::SoundId _collectSoundId;

    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<IPickupFeedback> _feedback;
    std::shared_ptr<IPickupItems> _items;
    PickupFlow* _flow = nullptr;
    PickupConfig _config;
};

} // namespace Tarnvale::Gameplay::Pickup

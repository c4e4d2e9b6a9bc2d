#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/localization/DynamicLocalizationBinding.h"
#include "game/player/gates/SpeechGateBase.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::Gameplay::Player {

/// A speech gate that asks for a list of unlockable buildings: while one of them is not Unlocked,
/// the player walking in is walked back, hears why, and the camera points at the first building
/// of the list that is not. An empty list, or one all Unlocked, lets the player through. A listed
/// id that names no unlockable building, reached before the first locked one, fails the run with
/// "buildingFlow is not found : <guid>".
class GoBackInteractable : public SpeechGateBase {
public:
    struct SpeechUnlockingInfo {
        std::vector<std::shared_ptr<World::WorldObjectId>> UnlockIds;
        Localization::DynamicLocalizationBinding LocalizedText;
        std::string Text;
        float Time = 0.0f;

        static const Engine::FieldList<SpeechUnlockingInfo>& Fields();
    };

    GoBackInteractable() = default;
    GoBackInteractable(const GoBackInteractable& other)
        : SpeechGateBase(other), _speechUnlockingInfo(other._speechUnlockingInfo) {}

    /// Authoring, for objects built by code.
    void Set(Engine::Transform* point, SpeechUnlockingInfo info) {
        _point = point;
        _speechUnlockingInfo = std::move(info);
    }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<GoBackInteractable>& Fields();

protected:
    Engine::Task<> RunAsync(Engine::CancellationToken ct) override;

private:
    SpeechUnlockingInfo _speechUnlockingInfo;
};

} // namespace Tarnvale::Gameplay::Player

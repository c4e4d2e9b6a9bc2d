#pragma once

#include <memory>
#include <string>

#include "game/localization/DynamicLocalizationBinding.h"
#include "game/player/gates/SpeechGateBase.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::Gameplay::Player {

/// A speech gate that asks for one pickup (the security form): until it is collected, the player
/// walking in is walked back, hears why, and the camera points at the pickup. A pickup not yet in
/// the registry is waited for, frame by frame.
class SecurityFormInteractable : public SpeechGateBase {
public:
    struct SpeechInfo {
        Localization::DynamicLocalizationBinding LocalizedText;
        std::string Text;
        float Time = 0.0f;

        static const Engine::FieldList<SpeechInfo>& Fields();
    };

    SecurityFormInteractable() = default;
    SecurityFormInteractable(const SecurityFormInteractable& other)
        : SpeechGateBase(other), _securityFormId(other._securityFormId), _speechInfo(other._speechInfo) {}

    /// Authoring, for objects built by code.
    void Set(std::shared_ptr<World::WorldObjectId> securityFormId, Engine::Transform* point, SpeechInfo info) {
        _securityFormId = std::move(securityFormId);
        _point = point;
        _speechInfo = std::move(info);
    }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<SecurityFormInteractable>& Fields();

protected:
    Engine::Task<> RunAsync(Engine::CancellationToken ct) override;

private:
    std::shared_ptr<World::WorldObjectId> _securityFormId;
    SpeechInfo _speechInfo;
};

} // namespace Tarnvale::Gameplay::Player

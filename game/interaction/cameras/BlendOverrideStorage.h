#pragma once

#include <memory>
#include <unordered_map>

#include "engine/render/CameraBlend.h"
#include "engine/rx/IDisposable.h"

namespace Engine {
class CameraBrain;
class VirtualCamera;
} // namespace Engine

namespace Tarnvale::Gameplay::Interaction {

class CameraTargetingOverrides;

/// The blend overrides of the running camera requests, by camera. While run it is the brains'
/// global blend hook: a blend into a camera with an entry takes that entry's duration and curve;
/// every other blend (the blend out of a request's camera among them) keeps its default.
class BlendOverrideStorage : public Engine::IDisposable {
public:
    BlendOverrideStorage() = default;
    BlendOverrideStorage(const BlendOverrideStorage&) = delete;
    BlendOverrideStorage& operator=(const BlendOverrideStorage&) = delete;
    ~BlendOverrideStorage() override;

    /// Installs the hook, replacing whatever hook was there.
    void Run();
    /// Clears the hook.
    void Dispose() override;

    /// ArgumentException when `camera` already has an entry.
    void Add(Engine::VirtualCamera* camera, std::shared_ptr<const CameraTargetingOverrides> overrides);
    void Remove(Engine::VirtualCamera* camera);

    Engine::CameraBlendDefinition OverrideBlendIfNeeded(Engine::VirtualCamera* from, Engine::VirtualCamera* to,
                                                        const Engine::CameraBlendDefinition& defaultBlend,
                                                        Engine::CameraBrain* owner) const;

private:
    std::unordered_map<Engine::VirtualCamera*, std::shared_ptr<const CameraTargetingOverrides>> _overridesByCamera;
    bool _installed = false;
};

} // namespace Tarnvale::Gameplay::Interaction

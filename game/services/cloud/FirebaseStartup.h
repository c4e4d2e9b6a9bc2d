#pragma once

#include <memory>

#include "engine/di/Construct.h"
#include "engine/scene/Component.h"
#include "game/services/cloud/IFirebaseService.h"

namespace Tarnvale::Services::Cloud {

/// Starts the cloud platform bridge from the run-wide object tree: Init at its first frame.
class FirebaseStartup : public Engine::Component {
public:
    FirebaseStartup() = default;
    FirebaseStartup(const FirebaseStartup&) = default;

    /// Called by the container when the object is injected.
    void Construct(std::shared_ptr<IFirebaseService> firebaseService) { _firebaseService = std::move(firebaseService); }
    TARN_INJECT_CONSTRUCT()

protected:
    void Start() override;

private:
    std::shared_ptr<IFirebaseService> _firebaseService;
};

} // namespace Tarnvale::Services::Cloud

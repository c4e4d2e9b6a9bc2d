#pragma once

#include <string>

namespace Engine {

class Scene;

/// Fills scenes by name (the content loader's scene files, or code in tests).
class ISceneSource {
public:
    virtual ~ISceneSource() = default;

    /// True when this source can build the named scene.
    virtual bool HasScene(const std::string& name) const = 0;
    /// Creates the scene's objects in `scene` (which is Building: no hooks run) and may set its
    /// context installers. Throws on failure; the manager then destroys whatever was built.
    virtual void BuildScene(const std::string& name, Scene& scene) = 0;
};

} // namespace Engine

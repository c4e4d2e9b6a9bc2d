/*
 * Turns a failed read into an exception that carries the file name and JSON path, and makes every
 * reference lookup of the base class such a failure, so a context that resolves references must
 * override them.
 */
#include "engine/reflect/ReadContext.h"

#include "engine/core/Exceptions.h"

namespace Engine {

std::string ReadContext::Path() const {
    if (_path.empty())
        return "/";
    std::string out;
    for (const auto& token : _path)
        out += "/" + token;
    return out;
}

void ReadContext::Fail(const std::string& what) const {
    // Copied before the throw, because unwinding ReadScopes pop _path on the way to the catcher.
    _failedPath = _path;
    throw FormatException(_fileName + ": " + Path() + ": " + what);
}

void ReadContext::DeferObjectReference(const std::string& objectPath, std::function<void(GameObject*)>) {
    Fail("object references are not allowed here ('" + objectPath + "')");
}

std::shared_ptr<DataAsset> ReadContext::FindAsset(const std::string& guid) {
    Fail("asset references are not allowed here ('" + guid + "')");
}

GameObject* ReadContext::FindTemplate(const std::string& name) {
    Fail("template references are not allowed here ('" + name + "')");
}

} // namespace Engine

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

class GameObject;
class DataAsset;

/// What a field reader needs from the file being read: where it is (for messages), and how to
/// resolve references. Implemented by the content loader; a plain ReadContext resolves nothing
/// and reads only values.
///
/// Messages name the file and the JSON pointer path: "Level_1.scene.json: /objects/2/components/0/_speed: expected a number".
class ReadContext {
public:
    explicit ReadContext(std::string fileName) : _fileName(std::move(fileName)) {}
    virtual ~ReadContext() = default;

    const std::string& FileName() const { return _fileName; }
    /// The current JSON pointer ("/objects/2/components/0").
    std::string Path() const;
    void Push(std::string token) { _path.push_back(std::move(token)); }
    void Push(size_t index) { _path.push_back(std::to_string(index)); }
    void Pop() { _path.pop_back(); }
    /// Throws FormatException "<file>: <path>: <what>".
    [[noreturn]] void Fail(const std::string& what) const;
    /// The number of path tokens now.
    size_t Depth() const { return _path.size(); }
    /// The path tokens where the last Fail was raised, kept after its scopes have ended, so a
    /// reader that catches the failure higher up can tell which member it was.
    const std::vector<std::string>& FailedPath() const { return _failedPath; }
    void ClearFailure() { _failedPath.clear(); }

    /// Resolves an object path of this file later, once every object exists: `assign` is called
    /// with the object, or the read fails with "no object at path '<path>'".
    virtual void DeferObjectReference(const std::string& objectPath, std::function<void(GameObject*)> assign);
    /// The data asset with that GUID, of a type castable to `type`; fails the read when missing.
    virtual std::shared_ptr<DataAsset> FindAsset(const std::string& guid);
    /// The template root with that name; fails the read when missing.
    virtual GameObject* FindTemplate(const std::string& name);

private:
    std::string _fileName;
    std::vector<std::string> _path;
    mutable std::vector<std::string> _failedPath;
};

/// Pushes a path token for a scope.
class ReadScope {
public:
    template <typename Token>
    ReadScope(ReadContext& context, Token token) : _context(context) { _context.Push(token); }
    ~ReadScope() { _context.Pop(); }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    ReadContext& _context;
};

} // namespace Engine

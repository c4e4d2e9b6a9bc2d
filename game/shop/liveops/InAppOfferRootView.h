#pragma once

#include <string>

#include "engine/reflect/FieldListFwd.h"

namespace Engine {
class GameObject;
class ScrollRect;
class Text;
class Transform;
} // namespace Engine

namespace Tarnvale::Shop::Liveops {

/// One offer type's block of the shop screen: the spawned cards go under Content, Root shows
/// while a pack of the type is on offer, Arrow while more than one is.
class InAppOfferRootView {
public:
    InAppOfferRootView() = default;
    InAppOfferRootView(Engine::GameObject* root, Engine::Transform* content, Engine::ScrollRect* scrollRect, Engine::Text* header)
        : _root(root), _content(content), _scrollRect(scrollRect), _header(header) {}

    const std::string& Type() const { return _type; }
    Engine::GameObject* Root() const { return _root; }
    Engine::Transform* Content() const { return _content; }
    Engine::ScrollRect* ScrollRect() const { return _scrollRect; }
    Engine::Text* Header() const { return _header; }
    Engine::GameObject* Arrow() const { return _arrow; }

    bool IsValid() const { return _root && _content; }
    void SetHeader(const std::string& text);
    void SetVisible(bool visible);
    void SetArrowVisible(bool visible);
    /// Scrolls to the top.
    void ResetScrollPosition();

    /// Authoring, for roots made by code.
    void SetType(std::string type) { _type = std::move(type); }
    void SetArrow(Engine::GameObject* arrow) { _arrow = arrow; }
    static const Engine::FieldList<InAppOfferRootView>& Fields();

private:
    std::string _type;
    Engine::GameObject* _root = nullptr;
    Engine::Transform* _content = nullptr;
    Engine::ScrollRect* _scrollRect = nullptr;
    Engine::Text* _header = nullptr;
    Engine::GameObject* _arrow = nullptr;
};

} // namespace Tarnvale::Shop::Liveops

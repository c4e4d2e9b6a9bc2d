/*
 * Drives one block of offers in the shop through engine objects that it points to but does not
 * own. Each method that changes the block checks its own pointer first, so a block without a
 * header, arrow or scroll area still works. IsValid() is stricter and asks for both the root and
 * the content.
 */
#include "game/shop/liveops/InAppOfferRootView.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace Tarnvale::Shop::Liveops {

const Engine::FieldList<InAppOfferRootView>& InAppOfferRootView::Fields() {
    using R = InAppOfferRootView;
    static const Engine::FieldList<R> fields = Engine::FieldList<R>("InAppOfferRootView")
                                                   .Field("_type", &R::_type)
                                                   .Field("_root", &R::_root)
                                                   .Field("_content", &R::_content)
                                                   .Field("_scrollRect", &R::_scrollRect)
                                                   .Field("_header", &R::_header)
                                                   .Field("_arrow", &R::_arrow);
    return fields;
}

void InAppOfferRootView::SetHeader(const std::string& text) {
    if (_header)
        _header->SetText(text);
}

void InAppOfferRootView::SetVisible(bool visible) {
    if (_root)
        _root->SetActive(visible);
}

void InAppOfferRootView::SetArrowVisible(bool visible) {
    if (_arrow)
        _arrow->SetActive(visible);
}

void InAppOfferRootView::ResetScrollPosition() {
    // The normalized position runs from 0 at the bottom to 1 at the top.
    if (_scrollRect)
        _scrollRect->SetVerticalNormalizedPosition(1.0f);
}

} // namespace Tarnvale::Shop::Liveops

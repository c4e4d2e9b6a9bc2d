#pragma once

#include "engine/scene/Component.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/ui/PropertyField.h"

namespace Engine {

class GameObject;

/// Alpha, interactivity and raycast blocking for a whole UI subtree.
///
/// Groups combine down the tree: the effective alpha is the product of the group alphas from the
/// object up to and including the first group that ignores its parents; a subtree is interactable
/// and takes raycasts only when every such group allows it. Disabled groups count for nothing.
class CanvasGroup : public Component {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<CanvasGroup>& Fields();
    float Alpha() const { return _alpha; }
    /// Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    /// False lets pointer events pass through this subtree's graphics to whatever lies beneath.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    /// The product of the group alphas that reach `object`.
    static float EffectiveAlpha(const GameObject* object);
    /// Whether the groups that reach `object` allow interaction.
    static bool AllowsInteraction(const GameObject* object);
    /// Whether the groups that reach `object` let its graphics take raycasts.
    static bool AllowsRaycasts(const GameObject* object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
    PropertyField<CanvasGroup, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha> _alphaField{this};
};

} // namespace Engine

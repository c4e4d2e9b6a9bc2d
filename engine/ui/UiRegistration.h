#pragma once

namespace Engine {

class ComponentTypeRegistry;

/// Registers the UI components for content under their class names: "RectTransform", "Canvas",
/// "CanvasScaler", "CanvasGroup", "GraphicRaycaster", "Image", "Text", "Button", "Toggle",
/// "ToggleGroup", "Slider", "Dropdown", "ScrollRect", "HorizontalLayoutGroup",
/// "VerticalLayoutGroup", "GridLayoutGroup", "LayoutElement", "ContentSizeFitter",
/// "PointerEventTrigger". Call once per registry at start-up; a second call throws
/// ArgumentException (names taken).
void RegisterUiTypes(ComponentTypeRegistry& components);

} // namespace Engine

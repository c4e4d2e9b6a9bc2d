#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/ui/PropertyField.h"

namespace Engine {
struct ImageShape;
}

namespace Engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

/// A sprite drawn in its rectangle: whole, sliced by its border (panels, buttons), or filled
/// part-way (bars, radial timers), tinted by its colour. Its geometry is ImageGeometry's.
class Image : public Graphic {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<Image>& Fields();
    /// The sprite's name in the content ("Circle" and "Rounded" are built-in shapes); empty draws a
    /// plain colour rectangle.
    const std::string& SpriteName() const { return _spriteName; }
    void SetSpriteName(std::string name) { _spriteName = std::move(name); }
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    /// The filled share, clamped to 0..1; only drawn by the Filled type.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    /// Which edge or corner the fill starts from (0 = left/bottom, meaning depends on the method).
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool value) { _fillClockwise = value; }
    /// Keep the sprite's aspect inside the rectangle (the renderer letterboxes it).
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }
    /// The fields that shape the drawn geometry (ImageGeometry).
    ImageShape Shape() const;

private:
    std::string _spriteName;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1.0f;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    PropertyField<Image, &Image::FillAmount, &Image::SetFillAmount> _fillAmountField{this};
};

} // namespace Engine

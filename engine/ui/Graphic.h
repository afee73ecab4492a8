// The base of everything a canvas draws (images, text): a colour, a rectangle
// and whether touches stop on it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine::ui {

class Graphic : public Component {
 public:
  static constexpr std::string_view StaticTypeName() { return "Graphic"; }

  Color color = Color::White();
  /// Touches that land on the rect stop here (and go to the controls above it).
  bool raycastTarget = true;

  RectTransform* GetRectTransform() const { return Owner() ? Owner()->GetComponent<RectTransform>() : nullptr; }
  /// Draws in screen pixels; the painter carries fades, tints and clips.
  virtual void Draw(UiPainter& painter) = 0;
  void Reflect(Reflector& r) override;
};

}  // namespace engine::ui

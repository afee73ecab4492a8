// Decides once, when its scene starts, whether the device is a tablet; on a
// tablet it moves and rescales the few UI elements its scene names, on a phone
// it only sets the spacing of one row. Later screen changes are not followed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

enum class DeviceType { Tablet = 0, Phone = 1 };

class AspectRationDetector final : public engine::Component {
  ZV_COMPONENT(AspectRationDetector)
 public:
  static constexpr float kTabletInches = 6.5f;

  engine::Ref<engine::RectTransform> scrollRect;
  /// Tablet: the scroll area's lower edge offset (top) and upper edge offset (bottom).
  float top = 0;
  float bottom = 0;
  engine::Ref<engine::RectTransform> dialog;
  float dialogPosX = -75;
  float dialogPosY = 120;
  engine::Vector3 dialogScale{0, 0, 0};
  engine::Ref<engine::ui::HorizontalLayoutGroup> horizontalLayout;
  float tabletValue = 50;
  /// Phones overlap the row's items.
  float defaultValue = -250;

  /// The screen's diagonal in inches (infinite when no density is reported).
  static float DeviceDiagonalSizeInInches();
  /// Tablet: more than 6.5 inches across with the long side under twice the short.
  static DeviceType GetDeviceType();

  void Start() override;
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game

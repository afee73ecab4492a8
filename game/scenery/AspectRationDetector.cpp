/*
 * Sorts the device into tablet or phone by the screen's density and shape, and applies the
 * matching layout once in Start. The screen values are read at the moment of the call, so they
 * must be set before then. An element that is not set is skipped and the others are still laid
 * out.
 */
#include "game/scenery/AspectRationDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace game {

ZV_REGISTER_COMPONENT(game::AspectRationDetector)

void AspectRationDetector::Reflect(engine::Reflector& r) {
  r.Field("scrollRect", scrollRect);
  r.Field("top", top);
  r.Field("bottom", bottom);
  r.Field("dialog", dialog);
  r.Field("dialogPosX", dialogPosX);
  r.Field("dialogPosY", dialogPosY);
  r.Field("dialogScale", dialogScale);
  r.Field("horizontalLayout", horizontalLayout);
  r.Field("tabletValue", tabletValue);
  r.Field("defaultValue", defaultValue);
}

float AspectRationDetector::DeviceDiagonalSizeInInches() {
  const float dpi = engine::Screen::dpi;
  // For 2048 by 1536 pixels at 264 dpi this gives about 7.76 by 5.82 inches, a diagonal of about
  // 9.7.
  const float w = static_cast<float>(engine::Screen::width) / dpi;
  const float h = static_cast<float>(engine::Screen::height) / dpi;
  return std::sqrt(w * w + h * h);
}

DeviceType AspectRationDetector::GetDeviceType() {
  const int longSide = std::max(engine::Screen::width, engine::Screen::height);
  const int shortSide = std::min(engine::Screen::width, engine::Screen::height);
  if (shortSide <= 0) {
    // A screen without a size would divide by zero below; lay out as for a phone.
    engine::Log::Info("AspectRationDetector: the screen reports no size; using the phone layout");
    return DeviceType::Phone;
  }
  // Integer division drops the fraction: 2048 / 1536 gives 1, while 2400 / 1080 gives 2 and means
  // a phone whatever its inches.
  const int ratio = longSide / shortSide;
  return DeviceDiagonalSizeInInches() > kTabletInches && ratio < 2 ? DeviceType::Tablet : DeviceType::Phone;
}

void AspectRationDetector::Start() {
  if (GetDeviceType() == DeviceType::Phone) {
    if (auto* row = horizontalLayout.Get()) row->spacing = defaultValue;
    return;
  }
  if (engine::RectTransform* area = scrollRect.Get()) {
    area->SetOffsetMin({area->OffsetMin().x, top});
    area->SetOffsetMax({area->OffsetMax().x, bottom});
  } else {
    engine::Log::Info("AspectRationDetector: no scrollRect set; the scroll area keeps its phone layout");
  }
  if (engine::RectTransform* box = dialog.Get()) {
    box->anchoredPosition = {dialogPosX, dialogPosY};
    // dialogScale defaults to zero, so a scene that sets a dialog must also set the scale, or the
    // box shrinks to nothing on tablets.
    box->Owner()->localScale = dialogScale;
  } else {
    engine::Log::Info("AspectRationDetector: no dialog set; the dialogue box keeps its phone layout");
  }
  if (auto* row = horizontalLayout.Get()) row->spacing = tabletValue;
}

}  // namespace game

// Makes the UI image on its object draw everywhere except inside the rectangle
// of the nearest UI mask above it: the dark veil with a hole that points at
// one thing. The hole follows the mask as it moves.
// No scene places it (the tutorial's veil cuts its window with the image's own
// cut-out); only its tests make one.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace game {

class CutOutMaskUI final : public engine::Component {
  ZV_COMPONENT(CutOutMaskUI)
 public:
  /// Points the image's cut-out at the mask; false (with a log line the first
  /// time) when there is no image or no mask above it.
  bool ApplyCutOut();

  void OnEnable() override { ApplyCutOut(); }
  void LateUpdate() override { ApplyCutOut(); }

 private:
  bool warned_ = false;
};

}  // namespace game

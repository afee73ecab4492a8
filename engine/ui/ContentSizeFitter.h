// Sizes its rect to what its layout group (or text) needs: a scrolled grid's
// content grows with its cells.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine::ui {

class ContentSizeFitter final : public Component {
  ZV_COMPONENT(ContentSizeFitter)
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  static constexpr std::array<std::string_view, 2> kFitModeNames = {"Unconstrained", "PreferredSize"};

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayout();
  void Reflect(Reflector& r) override;
};

}  // namespace engine::ui

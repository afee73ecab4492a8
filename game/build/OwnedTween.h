// A tween a component started and alone may finish: a copy of the component
// (a template copied into the scene) starts with none.
#pragma once

#include <memory>

namespace engine {
class Tween;
}

namespace game {

struct OwnedTween {
  std::shared_ptr<engine::Tween> tween;

  OwnedTween() = default;
  OwnedTween(const OwnedTween&) {}
  OwnedTween& operator=(const OwnedTween&) { return *this; }
};

}  // namespace game

#include "game/shell/Logo.h"

#include "engine/tween/Tween.h"

namespace game {

void Logo::Reflect(engine::Reflector& r) {
  r.Field("_logo", _logo);
  r.Field("duration", duration);
  r.Field("scale", scale);
}

void Logo::Start() {
  engine::GameObject* logo = _logo.Get();
  if (!logo) {
    engine::Log::Info("Logo: there is no logo to animate.");
    return;
  }
  engine::TweenScale(logo, logo->localScale * scale, duration)
      ->SetLoops(-1, engine::LoopType::Yoyo)
      ->SetEase(engine::Ease::InOutSine);
}

void Logo::OnDestroy() {
  // Where it stands: the logo may outlive this component and must not jump.
  if (engine::GameObject* logo = _logo.Get()) engine::TweenSystem::KillTweensOf(logo);
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::Logo)

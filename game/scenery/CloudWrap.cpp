/*
 * Moves a cloud to maxX at a steady speed, then starts it again from minX. Each finished leg
 * starts the next one, until the component is disabled.
 */
#include "game/scenery/CloudWrap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace game {

ZV_REGISTER_COMPONENT(game::CloudWrap)

void CloudWrap::Reflect(engine::Reflector& r) {
  r.Field("speed", speed);
  r.Field("minX", minX);
  r.Field("maxX", maxX);
}

void CloudWrap::OnEnable() {
  // Written as negations so that NaN is refused too.
  if (!(speed > 0) || !(minX < maxX)) {
    engine::Log::Error("CloudWrap: needs a positive speed and minX below maxX; the cloud stays put");
    return;
  }
  StartLeg();
}

void CloudWrap::OnDisable() {
  if (leg_) leg_->Kill();
  leg_.reset();
}

void CloudWrap::StartLeg() {
  engine::GameObject* cloud = Owner();
  float& x = cloud->localPosition.x;
  // A cloud within the range keeps its place, so its first leg may be shorter: from 5 to 10 at
  // speed 2 takes 2.5 seconds.
  if (x >= maxX || x < minX) x = minX;
  const engine::Ref<CloudWrap> self(this);
  // Local x, so a parallax layer above the cloud can still carry it.
  leg_ = engine::TweenFloat([cloud] { return cloud->localPosition.x; }, [cloud](float v) { cloud->localPosition.x = v; },
                            maxX, (maxX - x) / speed);
  leg_->SetTarget(cloud)->SetEase(engine::Ease::Linear)->OnComplete([self] {
    if (CloudWrap* wrap = self.Get(); wrap && wrap->IsActiveAndEnabled()) wrap->StartLeg();
  });
}

}  // namespace game

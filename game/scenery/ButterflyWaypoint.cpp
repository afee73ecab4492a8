/*
 * Builds a path tween from the listed points at Start and repeats it without end; with fewer than
 * three points the object stays where it stands.
 */
#include "game/scenery/ButterflyWaypoint.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace game {

ZV_REGISTER_COMPONENT(game::ButterflyWaypoint)

void ButterflyWaypoint::Start() {
  if (_path.size() < 3) {
    engine::Log::Error("ButterflyWaypoint: '" + Owner()->name + "' has fewer than three path points; it stays put");
    return;
  }
  std::vector<engine::Vector2> flat;
  flat.reserve(_path.size());
  // The path is flat, so z is dropped.
  for (const engine::Vector3& p : _path) flat.push_back(p.XY());
  flight_ = engine::TweenPath(Owner(), flat, kSecondsPerPass);
  flight_->SetLoops(-1, engine::LoopType::Restart);
}

}  // namespace game

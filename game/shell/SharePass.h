// The grown-ups' step in front of the share sheet: a panel with no face of its own,
// guarded by the parental gate (it carries a PGP_check). The share button shows it;
// once the gate lets it show, it puts itself away and the photo is taken and shared.
#pragma once

#include "engine/core/Core.h"

namespace game {

class MediaManager;

class SharePass final : public engine::Component {
  ZV_COMPONENT(SharePass)
 public:
  engine::Ref<MediaManager> media;

  void OnEnable() override;
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game

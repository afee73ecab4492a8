// Shows the app's version text in a label, once, when its scene starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

namespace game {

class VersionHandler final : public engine::Component {
  ZV_COMPONENT(VersionHandler)
 public:
  engine::Ref<engine::ui::Text> versionText;

  void Start() override;
  void Reflect(engine::Reflector& r) override { r.Field("versionText", versionText); }
};

}  // namespace game

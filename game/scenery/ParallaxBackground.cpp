/*
 * Subscribes to the camera's move event at start and passes each delta on to the layers listed
 * from its direct children. Children added later join only when SetLayers runs again.
 */
#include "game/scenery/ParallaxBackground.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

ZV_REGISTER_COMPONENT(game::ParallaxBackground)

void ParallaxBackground::Reflect(engine::Reflector& r) {
  r.Field("parallaxCamera", parallaxCamera);
  r.Field("parallaxLayers", parallaxLayers);
}

void ParallaxBackground::Start() {
  // With neither a set camera nor a ParallaxCamera on the main one, nothing is subscribed.
  if (!parallaxCamera)
    if (engine::Camera* main = engine::Camera::Main())
      if (auto* follow = main->Owner()->GetComponent<ParallaxCamera>()) parallaxCamera = engine::Ref<ParallaxCamera>(follow);
  if (ParallaxCamera* camera = parallaxCamera.Get()) {
    // A checked handle, so a background destroyed before its camera leaves a
    // subscription that quietly does nothing.
    const engine::Ref<ParallaxBackground> self(this);
    camera->onCameraTranslate.AddListener([self](float delta) {
      if (ParallaxBackground* background = self.Get()) background->Move(delta);
    });
  }
  SetLayers();
}

void ParallaxBackground::SetLayers() {
  // Clearing first keeps a second call from listing a layer twice.
  parallaxLayers.clear();
  engine::GameObject* owner = Owner();
  for (size_t i = 0; i < owner->ChildCount(); ++i) {
    engine::GameObject* child = owner->Child(i);
    if (auto* layer = child->GetComponent<ParallaxLayer>()) {
      // The number counts every child, so layers at places 0 and 2 become Layer-0 and Layer-2.
      child->name = "Layer-" + std::to_string(i);
      parallaxLayers.emplace_back(layer);
    }
  }
}

void ParallaxBackground::Move(float delta) {
  // A layer destroyed since the list was built yields null and is skipped.
  for (auto& layer : parallaxLayers)
    if (ParallaxLayer* l = layer.Get()) l->Move(delta);
}

void ParallaxBackground::OnDestroy() { parallaxLayers.clear(); }

}  // namespace game

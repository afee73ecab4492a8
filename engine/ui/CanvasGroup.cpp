/*
 * Walks from an object up through its parents, combining the enabled groups it meets until one
 * that ignores its parents ends the climb.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::Reflect(Reflector& r) {
  r.Field("alpha", alpha);
  r.Field("interactable", interactable);
  r.Field("blocksRaycasts", blocksRaycasts);
  r.Field("ignoreParentGroups", ignoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* object) {
  Effect e;
  for (const GameObject* o = object; o; o = o->Parent()) {
    bool stop = false;
    for (auto& c : o->Components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || !g->Enabled()) continue;
      e.alpha *= g->alpha;
      e.interactable = e.interactable && g->interactable;
      e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    // Tested after all components are read, so the ignoring group still counts: alphas 0.5 and 0.5
    // give 0.25, whatever lies above.
    if (stop) break;
  }
  return e;
}

}  // namespace engine

ZV_REGISTER_COMPONENT(engine::CanvasGroup)

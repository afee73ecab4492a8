/*
 * Looks up the image on this object and the nearest mask above it, then gives the mask's
 * RectTransform to the image as its cut-out target.
 */
#include "game/scenery/CutOutMaskUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace game {

ZV_REGISTER_COMPONENT(game::CutOutMaskUI)

bool CutOutMaskUI::ApplyCutOut() {
  auto* image = Owner()->GetComponent<engine::ui::Image>();
  engine::GameObject* parent = Owner()->Parent();
  // The search starts at the parent, so a mask on this same object does not count.
  auto* mask = parent ? parent->GetComponentInParent<engine::ui::Mask>() : nullptr;
  auto* hole = mask ? mask->Owner()->GetComponent<engine::RectTransform>() : nullptr;
  if (!image || !hole) {
    if (!warned_)
      engine::Log::Info("CutOutMaskUI: '" + Owner()->name + "' needs a UI image and a mask above it; drawn as usual");
    warned_ = true;
    return false;
  }
  image->cutOut = engine::ui::Image::CutOut::Rectangle;
  // Written only when the target differs, because this runs every frame.
  if (image->cutOutTarget.Get() != hole) image->cutOutTarget = hole;
  return true;
}

}  // namespace game

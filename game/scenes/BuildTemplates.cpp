// The templates that catalogues name under "Templates/": the generic sprite
// part, one picture button per category, and the selection markers. Made in
// code once and kept, like templates loaded from files.
#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/build/Background.h"
#include "game/build/BaseHouse.h"
#include "game/build/Colour.h"
#include "game/build/Door.h"
#include "game/build/Draggable.h"
#include "game/build/FilterReset.h"
#include "game/build/Foundation.h"
#include "game/build/Garden.h"
#include "game/build/Linker.h"
#include "game/build/Roof.h"
#include "game/build/Wall.h"
#include "game/build/Window.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiKit.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Resources;

engine::ui::Image* FrameImage(GameObject* o, const std::string& picture) {
  auto* image = o->AddComponent<engine::ui::Image>();
  image->SetSprite("UI/" + picture);
  return image;
}

/// A picture button: the frame and button on the root, the picture and the
/// category's handler on its first child.
template <class Handler>
void PictureButton(bool filtered) {
  // "Templates/<tag>Button", as the catalogues name it.
  const std::string category = Handler::objectTag;
  GameObject* root = Resources::NewTemplate("Templates/" + category + "Button", category + "Button");
  root->AddComponent<engine::RectTransform>()->sizeDelta = {112, 112};
  FrameImage(root, "PictureButtonFrame");
  root->AddComponent<engine::ui::Button>();
  // Walls, roofs and foundations fit one style each: the style filter may hide them.
  if (filtered) root->AddComponent<Linker>();
  GameObject* picture = GameObject::Create("Picture", root);
  picture->AddComponent<engine::RectTransform>()->Stretch(12);
  auto* image = picture->AddComponent<engine::ui::Image>();
  image->preserveAspect = true;
  image->raycastTarget = false;
  picture->AddComponent<Handler>();
  if constexpr (std::is_same_v<Handler, BaseHouse>) picture->AddComponent<FilterReset>();
}

void Marker(const std::string& path, const std::string& picture, float inset) {
  GameObject* root = Resources::NewTemplate(path, "Marker");
  root->tag = "Picker";
  root->AddComponent<engine::RectTransform>()->Stretch(inset);
  auto* image = FrameImage(root, picture);
  image->raycastTarget = false;
}

}  // namespace

void RegisterBuildTemplates() {
  if (Resources::FindTemplate("Templates/SpritePart")) return;  // made once per engine run

  GameObject* part = Resources::NewTemplate("Templates/SpritePart", "Part");
  part->AddComponent<engine::SpriteRenderer>();
  part->AddComponent<Draggable>();

  PictureButton<BaseHouse>(false);
  PictureButton<Background>(false);
  PictureButton<Foundation>(true);
  PictureButton<Wall>(true);
  PictureButton<Roof>(true);
  PictureButton<Door>(false);
  PictureButton<Window>(false);
  PictureButton<Garden>(false);

  Marker("Templates/Picker", "SelectionMarker", -4);
  Marker("Templates/SwatchPicker", "SwatchMarker", -4);

  GameObject* swatch = Resources::NewTemplate("Templates/SwatchButton", "Swatch");
  swatch->AddComponent<engine::RectTransform>()->sizeDelta = {72, 72};
  FrameImage(swatch, "SwatchFrame");
  swatch->AddComponent<engine::ui::Button>();
  swatch->AddComponent<Colour>();
  GameObject* paint = GameObject::Create("Paint", swatch);
  paint->AddComponent<engine::RectTransform>()->Stretch(9);
  auto* paintImage = paint->AddComponent<engine::ui::Image>();
  paintImage->cornerRadius = kRound;
  paintImage->raycastTarget = false;

  GameObject* white = Resources::NewTemplate("Templates/WhiteMarker", "White Marker");
  white->AddComponent<engine::RectTransform>()->Stretch(10);
  FrameImage(white, "WhiteSwatchMarker")->raycastTarget = false;
}

}  // namespace game

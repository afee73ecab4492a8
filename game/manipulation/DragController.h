// What the child's finger does to the parts in the building: pick a part up when
// the finger moves on it, carry it, drop it (a wall or roof of the base's style
// clicks onto its anchor), select a garden decoration for the tools panel,
// recolour on a double tap, and erase on a tap in erase mode.
//
// It has no per-frame step: the build controller calls TouchControls() or, in
// erase mode, UndoControls() once a frame, through the Subscriber::touchStep hook
// this class sets. Only the first touch drives gestures.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Core.h"
#include "engine/render/SpriteRenderer.h"
#include "game/build/OwnedTween.h"
#include "game/build/PartCategories.h"

namespace engine {
class Tween;
}

namespace game {

class Draggable;

class DragController final : public engine::Component {
  ZV_COMPONENT(DragController)
 public:
  static constexpr std::string_view roof = parts::kRoof.tag;
  static constexpr std::string_view wall = parts::kWall.tag;
  static constexpr std::string_view kGardenTag = parts::kGarden.tag;
  static constexpr std::string_view kRoofBaseTag = parts::kRoof.anchorTag;
  static constexpr std::string_view kWallBaseTag = parts::kWall.anchorTag;
  static constexpr std::string_view kColoredTag = "Colored";
  static constexpr const char* kWrongStyleLine = "Not the right one.";

  /// A dropped wall or roof closer than this to its anchor (x and y only) snaps.
  static constexpr float kSnapRadius = 3.0f;
  /// Reach of the tap tests; with a zero direction they test one point anyway.
  static constexpr float kTapTestDistance = 5.f;
  static constexpr float kRecolourSeconds = 1.f;
  static constexpr float kPanelFadeSeconds = 0.5f;

  static constexpr float kScaleStep = 0.1f;
  static constexpr float kScaleMax = 1.3f;  // no step up from here
  static constexpr float kScaleMin = 0.3f;  // no step down from here
  static constexpr float kTurnDegrees = 15.f;
  static constexpr int kLayerForwardLimit = 9;  // last order that may step up
  static constexpr int kLayerBackLimit = -1;    // last order that may step down

  // The little shake that answers a touch on a decoration or a tool step.
  static constexpr float kShakeSeconds = 0.1f;
  static constexpr float kShakeStrength = 0.1f;
  static constexpr int kShakeVibrato = 1;
  static constexpr float kShakeRandomness = 0.f;

  /// The controller of the current build scene.
  static inline engine::Ref<DragController> Instance;
  /// The touch IsPointerOverUIObject() is looking at.
  static inline int index = 0;

  /// Given to the selected garden decoration's sprite.
  engine::SpriteMaterial matOutline = engine::SpriteMaterial::Outline;
  /// Given back when a decoration stops being selected.
  engine::SpriteMaterial defaultOutline = engine::SpriteMaterial::Default;
  /// The garden tools panel; its CanvasGroup gives the alpha and the interactable flag.
  engine::Ref<engine::GameObject> customizableUI;

  bool isDragged = false;
  /// Pointer position read this frame, in pixels.
  engine::Vector2 screenPosition;
  /// The pointer in the world (depth 0 of the screen); while carrying, the part's new place.
  engine::Vector3 worldPosition;
  /// Where the finger holds the part, relative to the part's origin.
  engine::Vector3 offset;

  // These describe the last part picked up until the next pick-up.
  engine::Ref<Draggable> lastDragged;
  engine::Ref<engine::GameObject> draggedObj;
  std::string draggedObjTag;
  /// The anchor a dropped part may snap to, chosen from the last wall or roof picked up.
  std::string currentbaseTag;

  engine::Ref<engine::GameObject> selectedGardenObject;

  void Awake() override;
  void Start() override;
  void Reflect(engine::Reflector& r) override;

  /// The per-frame gesture step of normal mode.
  void TouchControls();
  /// True when any current touch lies over a UI element (the mouse alone never does).
  bool IsPointerOverUIObject();
  void InitDrag();
  void Drag();
  void Drop();
  /// Makes `selected` the one decoration with the outline.
  void ChangeGardenObject(Draggable* selected);
  /// Shows or hides the garden tools panel.
  void Customizables(bool activate);

  /// Snaps a dropped wall or roof onto the anchor tagged `baseTag` when it is close
  /// and of the base's style.
  void Snapping(engine::GameObject* objectToDrag, const std::string& draggedObjTag, const std::string& baseTag);
  /// The style test (case-sensitive) and the attachment onto `baseObj`.
  void HousePart(std::string_view fullHouse, std::string_view housePart, engine::GameObject* objectToDrag,
                 engine::GameObject* baseObj);

  // The garden tools (true: bigger, turn positive, forward).
  void Scale(bool value);
  void Rotate(bool value);
  void Layer(bool value);

  /// The per-frame step of erase mode: a single tap on a part removes it.
  void UndoControls();

 private:
  /// Reads the pointer into screenPosition and worldPosition; false when there is none.
  bool ReadPointer();
  /// The object of the topmost collider under worldPosition, or null.
  engine::GameObject* HitAtPointer(float distance) const;
  void SelectionTouch();
  void RecolourTouch();
  /// Ends the scale swings still playing on `part`, so its scale reads true.
  void SettleScale(engine::GameObject* part);
  std::shared_ptr<engine::Tween> FeedbackShake(engine::GameObject* target);
  void Recolour(engine::SpriteRenderer* sprite, engine::Color target);

  OwnedTween shake_;  // the last scale shake started
};

}  // namespace game

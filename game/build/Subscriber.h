// The build scene's controller. It listens to the build hub's ten events, slides
// the side panel for the build and colour modes, shows one selection panel at a
// time (building its buttons the first time), applies the house-style filter,
// sets the camera zoom and hands the touches to the manipulation controller each
// frame. It holds what others read: the catalogues, the chosen colour and the
// erase mode.
#pragma once

#include <array>
#include <memory>

#include "engine/core/Core.h"
#include "game/build/Catalogue.h"

namespace engine {
class RectTransform;
class CanvasGroup;
class FollowCamera;
class Sequence;
namespace ui {
class Slider;
class Toggle;
class Image;
class Button;
}  // namespace ui
}  // namespace engine

namespace game {

class EventManager;

class Subscriber final : public engine::Component {
  ZV_COMPONENT(Subscriber)
 public:
  static constexpr float kPanelOpenX = 190.f;
  static constexpr float kPanelClosedX = -130.f;
  static constexpr float kSlideSeconds = 0.15f;
  static constexpr float kFadeSeconds = 0.25f;
  static constexpr float kOpenCameraOffsetX = -4.f;

  std::shared_ptr<const CategoryObjectData> roofData, wallData, doorData, foundationData, gardenData, windowData,
      baseData, backgroundData;
  std::shared_ptr<const CategoryObjectData> baseDataTutorial;
  std::shared_ptr<const ColorObjectData> colorData;
  engine::Ref<engine::ui::Slider> zoomSlider;
  engine::Ref<engine::ui::Toggle> undoToggle;
  engine::Ref<engine::RectTransform> rectBuild;
  engine::Ref<engine::RectTransform> color;
  engine::Ref<engine::GameObject> cam;
  engine::Color currentColour = engine::Color::White();
  engine::Ref<engine::ui::Image> colorImage;
  engine::Ref<engine::ui::Image> undoImage;
  std::array<engine::Ref<engine::RectTransform>, 9> grid;
  engine::Ref<engine::ui::Button> saveButton;
  engine::Ref<engine::ui::Toggle> UIToggle;
  engine::Ref<engine::CanvasGroup> mainUI;
  const engine::GameObject* templateText = nullptr;
  bool isUndo = false;
  /// The frame's touches, after the zoom: in erase mode (true) or not. The drag
  /// controller sets it as it wakes, so building does not reach up into the
  /// manipulation of parts; without one, touches do nothing.
  static inline void (*touchStep)(bool erasing) = nullptr;
  std::shared_ptr<engine::Sequence> sequence;
  engine::Ref<EventManager> eventSample;
  engine::Ref<engine::GameObject> scrollRect;

  /// The selection marker that the spawner made last.
  engine::GameObject* CurrentPick() const { return currentPick_.Get(); }
  void SetCurrentPick(engine::GameObject* pick) { currentPick_ = pick; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  // Hub event handlers (sender and argument unused).
  void ShowBaseSelection();
  void ShowBGSelection();
  void ShowFoundationSelection();
  void ShowWallSelection();
  void ShowRoofSelection();
  void ShowDoorSelection();
  void ShowWindowSelection();
  void ShowGardenSelection();
  void ShowColorSelection();
  void ShowBuildPanel();

  void ChangeSelection(const CategoryObjectData* category, const ColorObjectData* palette, int selection,
                       bool isSingle, bool isColor);
  void Contents(engine::GameObject* categories, bool isColor, bool iscatActive);
  void Sequencer();
  void TrackedOffset(float value);
  void UndoController(bool undo);
  void UIStatus();
  void DeleteAllPickers();

 private:
  void Subscribe(bool on);
  void SlidePanel(float x);
  engine::Ref<engine::GameObject> currentPick_;
  std::vector<int> subscriptions_;
};

}  // namespace game

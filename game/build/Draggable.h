// Marks a part the child may move, recolour, select or erase. It pops the part in
// when it appears and takes the selection marker that was current then with it
// when it goes.
#pragma once

#include <string_view>

#include "engine/core/Core.h"
#include "game/build/OwnedTween.h"

namespace game {

class Subscriber;

class Draggable final : public engine::Component {
  ZV_COMPONENT(Draggable)
 public:
  static constexpr std::string_view pick = "Picker";
  static constexpr std::string_view kColoredTag = "Colored";
  static constexpr engine::Vector3 kPopPunch{0.9f, 0.9f, 0.9f};
  static constexpr float kPopSeconds = 0.25f;
  static constexpr int kPopVibrato = 5;
  static constexpr float kPopElasticity = 1.f;

  /// The build controller whose chosen colour a double tap applies (null outside
  /// the build scene).
  Subscriber* ColourPicker() const;
  void SetColourPicker(Subscriber* subscriber);

  /// The marker that was tagged "Picker" when the part was last enabled.
  engine::Ref<engine::GameObject> picker;

  /// The child that takes the part's colour with it: the first child, when it is
  /// tagged "Colored"; null otherwise.
  static engine::GameObject* ColoredChild(engine::GameObject* part);

  /// While one is alive, parts made together (a saved building coming back) share
  /// one search of the scene for their colour picker and marker instead of each
  /// part searching the whole scene when it wakes.
  class Batch {
   public:
    Batch();
    /// Parts made by the spawner, which already knows both: the controller it
    /// spawns for and the marker a search would find.
    Batch(Subscriber* subscriber, engine::GameObject* picker);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    friend class Draggable;
    Batch* outer_;
    bool subscriberKnown_ = false, pickerKnown_ = false;
    engine::Ref<Subscriber> subscriber_;
    engine::Ref<engine::GameObject> picker_;
  };

  /// Ends the pop-in at once if it still plays (its scale is then the real one).
  void FinishPopIn();

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

 private:
  engine::Ref<Subscriber> colourPicker_;
  OwnedTween popIn_;
};

}  // namespace game

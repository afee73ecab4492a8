// A tiny build area driven by fed fingers: a camera at the origin, a base with
// wall and roof anchors, the build controller (which hands the touches to the
// drag controller every frame), a sound manager and a tools panel.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/build/Draggable.h"
#include "game/build/HouseEnum.h"
#include "game/build/Subscriber.h"
#include "game/manipulation/DragController.h"
#include "game/shell/SoundManager.h"
#include "support/EngineFixture.h"
#include "support/HeadlessDevices.h"

namespace manipulation_test {

using engine::GameObject;
using engine::Input;
using engine::Vector2;
using engine::Vector3;

class ManipulationTest : public testing_support::EngineTest {
 public:
  // 18 pixels per world unit: whole units land on whole pixels both ways.
  static constexpr int kScreenWidth = 320;
  static constexpr int kScreenHeight = 180;
  static constexpr float kOrthoSize = 5.f;
  static constexpr Vector3 kRoofAnchor{0, 2, 0};
  static constexpr Vector3 kWallAnchor{0, -1, 0};

  void SetUp() override {
    EngineTest::SetUp();
    testing_support::InstallHeadlessDevices(*engine, kScreenWidth, kScreenHeight);
    engine::Prefs::DeleteKey("tutorial");
    world().BuildScene("Manipulation", [&] { Build(); });
    engine->Step();  // start steps
    engine::AudioSystem::ClearPlayed();
  }

  virtual game::HouseType BaseStyle() const { return game::HouseType::Bungalow; }

  void Build() {
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->localPosition = {0, 0, -10};
    cameraObject->AddComponent<engine::Camera>()->orthographicSize = kOrthoSize;

    auto* ui = GameObject::Create("Canvas");
    ui->AddComponent<engine::RectTransform>();
    ui->AddComponent<engine::Canvas>();
    GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    // A button-sized element in the top-left corner of the screen.
    uiButton = GameObject::Create("Button", ui);
    auto* buttonRect = uiButton->AddComponent<engine::RectTransform>();
    buttonRect->SetAnchors({0, 1}, {0, 1});
    buttonRect->pivot = {0, 1};
    buttonRect->anchoredPosition = {0, 0};
    buttonRect->sizeDelta = {200, 200};
    uiButton->AddComponent<engine::ui::Image>();

    panel = GameObject::Create("Customizable", ui);
    panel->AddComponent<engine::RectTransform>()->sizeDelta = {10, 10};
    panel->AddComponent<engine::CanvasGroup>()->alpha = 0;
    panel->SetActive(false);

    auto* controllerObject = GameObject::Create("DragController");
    controller = controllerObject->AddComponent<game::DragController>();
    controller->customizableUI = panel;

    auto* subscriberObject = GameObject::Create("Subscriber");
    subscriber = subscriberObject->AddComponent<game::Subscriber>();
    subscriber->currentColour = {1, 0, 0, 1};

    auto* soundObject = GameObject::Create("SoundManager");
    auto* source = soundObject->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    auto* sounds = soundObject->AddComponent<game::SoundManager>();
    sounds->src = source;
    sounds->eraseSound = engine::AudioClip::Load("Sounds/Erase");

    gameScene = GameObject::Create("Building");
    gameScene->tag = "GameScene";
    base = GameObject::Create("Bungalow Base", gameScene);
    base->tag = "Base";
    base->AddComponent<game::HouseEnum>()->type = BaseStyle();
    wallBase = GameObject::Create("WallAnchor", base);
    wallBase->tag = "WallBase";
    wallBase->localPosition = kWallAnchor;
    roofBase = GameObject::Create("RoofAnchor", base);
    roofBase->tag = "RoofBase";
    roofBase->localPosition = kRoofAnchor;
  }

  /// A movable part: a sprite renderer, a square collider of side 2 and the marker.
  GameObject* MakePart(const std::string& name, const std::string& tag, Vector3 position, int order = 0,
                       GameObject* parent = nullptr) {
    auto* part = GameObject::Create(name, parent ? parent : gameScene);
    part->tag = tag;
    part->localPosition = position;
    part->AddComponent<engine::SpriteRenderer>()->sortingOrder = order;
    auto* collider = part->AddComponent<engine::PolygonCollider2D>();
    collider->SetPathCount(1);
    collider->SetPath(0, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    part->AddComponent<game::Draggable>();
    engine::Physics2D::SyncTransforms();
    return part;
  }

  static Vector2 Screen(Vector2 world) {
    const Vector3 s = engine::Camera::Main()->WorldToScreen({world.x, world.y, 0});
    return {s.x, s.y};
  }

  // One fed finger event, then one frame.
  void Down(Vector2 world, int finger = 0) { FeedScreen(finger, Input::FingerEvent::Down, Screen(world)); }
  void Move(Vector2 world, int finger = 0) { FeedScreen(finger, Input::FingerEvent::Move, Screen(world)); }
  void Up(Vector2 world, int finger = 0) { FeedScreen(finger, Input::FingerEvent::Up, Screen(world)); }
  void FeedScreen(int finger, Input::FingerEvent event, Vector2 screen) {
    Input::FeedFinger(finger, event, screen);
    engine->Step();
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f)); }

  /// Picks the part up where it lies, carries it so that it ends at `to`, and lifts.
  void DragPart(GameObject* part, Vector2 to) {
    const Vector2 from = part->Position().XY();
    const Vector2 grip{0.5f, 0.5f};
    Down(from);
    Move(from + grip);  // picked up here, holding it 0.5 up and right of its origin
    Move(to + grip);
    Up(to + grip);
  }

  static int EraseSoundsPlayed() {
    int count = 0;
    for (const auto& played : engine::AudioSystem::Played())
      if (played.clip.find("Erase") != std::string::npos) ++count;
    return count;
  }

  game::DragController* controller = nullptr;
  game::Subscriber* subscriber = nullptr;
  GameObject* panel = nullptr;
  GameObject* uiButton = nullptr;
  GameObject* gameScene = nullptr;
  GameObject* base = nullptr;
  GameObject* wallBase = nullptr;
  GameObject* roofBase = nullptr;
};

}  // namespace manipulation_test

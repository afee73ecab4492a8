// Shared set-up for the build-scene component tests: a headless engine with
// drawing and recorded sound, scenes built in code, and small template helpers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "support/EngineFixture.h"
#include "support/HeadlessDevices.h"

namespace build_test {

using engine::GameObject;
using engine::Vector3;

class BuildTest : public testing_support::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    testing_support::InstallHeadlessDevices(*engine, 320, 180);
  }

  /// Builds a scene as a scene load does, then runs its start steps.
  void Scene(const std::function<void()>& build) {
    world().BuildScene("BuildTest", build);
    engine->Step();
  }

  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f)); }

  /// A code-made picture: only its name matters to the builders.
  static std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
    engine::Image image;
    image.width = 2;
    image.height = 2;
    image.channels = 4;
    image.pixels.assign(16, 255);
    return engine::Sprite::FromImage(name, image);
  }

  static void ExpectAt(const GameObject* o, Vector3 expected) {
    ASSERT_NE(o, nullptr);
    const Vector3 p = o->Position();
    EXPECT_NEAR(p.x, expected.x, 1e-4f) << o->name;
    EXPECT_NEAR(p.y, expected.y, 1e-4f) << o->name;
    EXPECT_NEAR(p.z, expected.z, 1e-4f) << o->name;
  }
};

}  // namespace build_test

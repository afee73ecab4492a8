// A headless engine with scenes built in code, for the scenery and small UI
// component tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Core.h"
#include "support/EngineFixture.h"

namespace scenery_test {

class SceneryTest : public testing_support::EngineTest {
 public:
  /// Builds a scene as a scene load does, then runs one frame (the start steps).
  void Scene(const std::function<void()>& build) {
    world().BuildScene("SceneryTest", build);
    engine->Step();
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f)); }
};

}  // namespace scenery_test

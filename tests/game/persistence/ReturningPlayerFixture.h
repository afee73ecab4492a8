// A returning player's game on headless devices, with every scene registered: the
// build screen opens with the first play behind them, so a draft comes back.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/services/Services.h"
#include "engine/tween/Tween.h"
#include "game/build/FirstPlay.h"
#include "game/scenes/Scenes.h"
#include "support/EngineFixture.h"
#include "support/HeadlessDevices.h"

namespace testing_support {

class ReturningPlayerTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(InstallHeadlessDevices(*engine, 480, 270));
    engine::Services::Install(*engine, {.headless = true, .offline = true});
    engine::TweenSystem::Install(*engine);
    engine::Prefs::SetInt(game::kTutorialKey, 1);
    game::RegisterScenes();
  }
};

}  // namespace testing_support

// The breathing logo: an endless grow and shrink, stopped where it stands.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/tween/Tween.h"
#include "game/shell/Logo.h"
#include "support/EngineFixture.h"

namespace shell_test {
namespace {

using engine::GameObject;

constexpr float kStart = 2.f;

class LogoTest : public testing_support::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    engine::TweenSystem::Install(*engine);
    world().BuildScene("ShellTestLogo", [this] {
      logo = GameObject::Create("Logo");
      logo->localScale = {kStart, kStart, 1};
      holder = GameObject::Create("Logo Effect");
      holder->AddComponent<game::Logo>()->_logo = logo;
    });
    engine->Step();  // the start step begins the pulse
    startedAt = engine::Time::time;
  }
  void Until(double seconds) {
    while (engine::Time::time - startedAt < seconds - 1e-6) engine->Step();
  }
  float Factor() const { return logo->localScale.x / kStart; }

  GameObject* logo = nullptr;
  GameObject* holder = nullptr;
  double startedAt = 0;
};

TEST_F(LogoTest, TheDefaultsPulseBetweenFullAndFivePercentMoreOneSecondEachWay) {
  struct Sample {
    double seconds;
    float factor;
  };
  // Sine in-out is half way at half time; peaks and troughs fall on whole seconds.
  const Sample samples[] = {{0.5, 1.025f}, {1.0, 1.05f}, {1.5, 1.025f}, {2.0, 1.f}, {3.0, 1.05f}, {6.0, 1.f}};
  // One frame of the fastest change (at half time) is about 0.0013.
  constexpr float kTolerance = 0.0015f;
  float lowest = Factor(), highest = Factor();
  for (const Sample& s : samples) {
    while (engine::Time::time - startedAt < s.seconds - 1e-6) {
      engine->Step();
      lowest = std::min(lowest, Factor());
      highest = std::max(highest, Factor());
    }
    EXPECT_NEAR(Factor(), s.factor, kTolerance) << "at " << s.seconds << " s";
  }
  EXPECT_GE(lowest, 1.f - 1e-5f);
  EXPECT_LE(highest, 1.05f + 1e-5f);
  EXPECT_NEAR(logo->localScale.z, Factor(), 1e-5f) << "z scales with the rest";
}

TEST_F(LogoTest, DestroyedTheEffectStopsTheLogoWhereItStands) {
  Until(0.5);
  GameObject::Destroy(holder);
  engine->Step();
  const float stoppedAt = Factor();
  EXPECT_NEAR(stoppedAt, 1.025f, 0.003f) << "no jump to either end";
  EXPECT_FALSE(engine::TweenSystem::IsTweening(logo));
  Until(1.5);
  EXPECT_FLOAT_EQ(Factor(), stoppedAt);
}

}  // namespace
}  // namespace shell_test

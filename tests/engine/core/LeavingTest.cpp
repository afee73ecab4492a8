// The engine tells the game when it is about to be left: going to the background
// as often as it happens, quitting once, at the end of the frame that asked for it
// and before a scene change, so the scene being left can keep its work.
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

/// Notes the scene each notice finds loaded, and hears no more once destroyed.
class LeavingListener final : public Component {
  ZV_COMPONENT(LeavingListener)
 public:
  static inline std::vector<std::string> heard;
  void Awake() override {
    id_ = Engine::Current().AddLeavingListener([this](Engine::Leaving why) {
      heard.push_back(std::string(why == Engine::Leaving::Quitting ? "quit in " : "away in ") + Owner()->name);
    });
  }
  void OnDestroy() override { Engine::Current().RemoveLeavingListener(id_); }

 private:
  int id_ = 0;
};
ZV_REGISTER_COMPONENT(LeavingListener)

class LeavingTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LeavingListener::heard.clear();
    World::RegisterScene("LeavingOne", [] { GameObject::Create("one")->AddComponent<LeavingListener>(); });
    World::RegisterScene("LeavingTwo", [] { GameObject::Create("two"); });
    world().LoadSceneNow("LeavingOne");
  }
};

TEST_F(LeavingTest, BackgroundIsToldEachTimeAndQuittingOnceBeforeTheSceneChanges) {
  engine->NoticeLeaving(Engine::Leaving::Background);
  engine->NoticeLeaving(Engine::Leaving::Background);
  world().LoadScene("LeavingTwo");  // changes at the end of the next frame
  engine->RequestQuit();
  EXPECT_EQ(LeavingListener::heard.size(), 2u) << "quitting is told at the end of the frame";
  Frames(1);
  engine->NoticeLeaving(Engine::Leaving::Quitting);
  Frames(1);
  EXPECT_EQ(LeavingListener::heard, (std::vector<std::string>{"away in one", "away in one", "quit in one"}));
}

TEST_F(LeavingTest, AListenerTakenAwayHearsNothing) {
  world().LoadScene("LeavingTwo");
  Frames(1);
  engine->NoticeLeaving(Engine::Leaving::Background);
  engine->RequestQuit();
  Frames(1);
  EXPECT_TRUE(LeavingListener::heard.empty());
}

}  // namespace

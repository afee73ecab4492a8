/*
 * Checks when the engine calls into components and how objects live through activation, copying,
 * destruction and scene changes. A recording component writes its call-ins to one shared list,
 * which the table test compares whole, so a missing, extra or misplaced call fails. The other
 * tests look at searches, handles, reparenting and background scene loads directly. Frames and
 * Step move the engine on, and much here turns on whether something happens inside a call or only
 * at the end of a frame.
 */
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Shared by all Recorders, so the order across objects is kept. It outlives a test and has to be
// cleared before each one.
std::vector<std::string> calls;

/// Writes "<object>.<call-in>" for every call-in it gets.
class Recorder final : public Component {
  ZV_COMPONENT(Recorder)
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    // Off by default, since a line for each frame would swamp the expected lists.
    if (logUpdates) Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  bool logUpdates = false;

 private:
  void Note(const char* what) { calls.push_back(Owner()->name + "." + what); }
};

// Sets the active state before adding the Recorder, so an object made inactive never carries one
// while active and logs no Awake until it is activated.
GameObject* MakeTree(GameObject* parent, const std::string& name, bool active = true) {
  GameObject* o = GameObject::Create(name, parent);
  o->SetActive(active);
  o->AddComponent<Recorder>();
  return o;
}

class LifecycleTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    calls.clear();
  }
};

// One row of the order table: `act` runs on a fresh engine with an empty list, and `expected` is
// everything the list must hold afterwards. The fixture is passed in so that the rows need no
// capture.
struct Case {
  const char* name;
  std::function<void(LifecycleTest&)> act;
  std::vector<std::string> expected;
};

}  // namespace

TEST_F(LifecycleTest, CallInOrderTable) {
  const std::vector<Case> cases = {
      {"scene load: creation and enable for all, then the start steps",
       [](LifecycleTest& t) {
         // C is inactive and must not appear at all. Both Start calls come after the last
         // OnEnable, so a Start may count on every active object of the scene being awake.
         t.world().BuildScene("S", [] {
           GameObject* a = MakeTree(nullptr, "A");
           MakeTree(a, "B");
           MakeTree(nullptr, "C", false);
         });
         t.Frames(1);
       },
       {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start"}},
      {"template copy: creation and enable inside the copy call",
       [](LifecycleTest& t) {
         auto tmpl = GameObject::NewTemplateObject("T");
         tmpl->AddComponent<Recorder>();
         GameObject::Instantiate(*tmpl);
         // A marker among the calls: Awake and OnEnable must come before it, inside Instantiate,
         // and Start after it, in the next frame. The template's own Recorder must log nothing.
         calls.push_back("returned");
         t.Frames(1);
       },
       {"T.Awake", "T.OnEnable", "returned", "T.Start"}},
      {"activate an inactive subtree: its first activation wakes it",
       [](LifecycleTest& t) {
         GameObject* a = MakeTree(nullptr, "A", false);
         // B is active itself but sits under an inactive parent, so it must stay asleep too; the
         // frame below would show any call made too early.
         MakeTree(a, "B");
         t.Frames(1);
         calls.push_back("activate");
         a->SetActive(true);
         t.Frames(1);
       },
       {"activate", "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start"}},
      {"deactivate and reactivate: disable, then enable again without a second creation or start",
       [](LifecycleTest& t) {
         GameObject* a = MakeTree(nullptr, "A");
         MakeTree(a, "B");
         t.Frames(1);
         // Drops the calls from creation, so the row lists only what the switching causes.
         calls.clear();
         a->SetActive(false);
         a->SetActive(true);
         // This frame would bring a second Start if reactivating asked for one.
         t.Frames(1);
       },
       {"A.OnDisable", "B.OnDisable", "A.OnEnable", "B.OnEnable"}},
      {"destroy: at the end of the frame, disable before destroy",
       [](LifecycleTest& t) {
         GameObject* a = MakeTree(nullptr, "A");
         t.Frames(1);
         calls.clear();
         GameObject::Destroy(a);
         // Shows that Destroy only queues the object: both calls must come after this mark.
         calls.push_back("queued");
         t.Frames(1);
       },
       {"queued", "A.OnDisable", "A.OnDestroy"}},
      {"destroy of a parent: the whole subtree disables, then is destroyed parent first",
       [](LifecycleTest& t) {
         GameObject* a = MakeTree(nullptr, "A");
         MakeTree(a, "B");
         t.Frames(1);
         calls.clear();
         GameObject::Destroy(a);
         t.Frames(1);
       },
       {"A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"}},
      {"an object that never woke is destroyed without call-ins",
       [](LifecycleTest& t) {
         GameObject* a = MakeTree(nullptr, "A", false);
         t.Frames(1);
         // It never got an Awake, so it must get no OnDisable or OnDestroy either.
         GameObject::Destroy(a);
         t.Frames(1);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs a world without the objects of the row before. The list is cleared after the
    // restart, so that calls from the old world's end don't count.
    RestartEngine();
    calls.clear();
    c.act(*this);
    EXPECT_EQ(calls, c.expected);
  }
}

TEST_F(LifecycleTest, DestroyedObjectLeavesSearchesAtOnceAndHandlesGoNull) {
  GameObject* marker = GameObject::Create("Marker");
  marker->tag = "Picker";
  Ref<GameObject> handle(marker);
  Frames(1);

  GameObject::Destroy(marker);
  GameObject* fresh = GameObject::Create("Fresh");
  fresh->tag = "Picker";
  // No frame has run since Destroy, so the search itself must pass over the queued object, though
  // it still exists and has the tag.
  EXPECT_EQ(world().FindWithTag("Picker"), fresh);
  EXPECT_EQ(world().FindGameObjectsWithTag("Picker").size(), 1u);
  EXPECT_TRUE(handle) << "the object itself lives until the end of the frame";

  Frames(1);
  // The handle clears itself once the object is gone; a plain pointer such as `marker` would
  // dangle here.
  EXPECT_FALSE(handle);
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(LifecycleTest, SearchesSkipInactiveExceptTheAllSearch) {
  GameObject* on = MakeTree(nullptr, "On");
  GameObject* off = MakeTree(nullptr, "Off", false);
  on->tag = off->tag = "Grid";
  EXPECT_EQ(world().FindGameObjectsWithTag("Grid"), std::vector<GameObject*>{on});
  EXPECT_EQ(world().FindObjectOfType<Recorder>(), on->GetComponent<Recorder>());
  // Only this search counts the inactive object as well, hence two.
  EXPECT_EQ(world().FindObjectsOfTypeAll<Recorder>().size(), 2u);
}

TEST_F(LifecycleTest, TemplateCopyKeepsHandlesInsideTheCopy) {
  struct Holder final : Component {
    ZV_COMPONENT(Holder)
   public:
    Ref<GameObject> child;
    void Reflect(Reflector& r) override { r.Field("child", child); }
  };
  auto tmpl = GameObject::NewTemplateObject("T");
  // The handle points inside the template, at an object that gets its own counterpart in each
  // copy.
  auto* inner = GameObject::Create("Inner", tmpl.get());
  tmpl->AddComponent<Holder>()->child = inner;

  GameObject* copy = GameObject::Instantiate(*tmpl);
  ASSERT_TRUE(copy->GetComponent<Holder>()->child);
  EXPECT_EQ(copy->GetComponent<Holder>()->child.Get(), copy->FindChild("Inner"));
  // Had the handle been copied as it was, it would still lead to the template's child.
  EXPECT_NE(copy->GetComponent<Holder>()->child.Get(), inner);
}

TEST_F(LifecycleTest, PersistentObjectSurvivesSceneChange) {
  World::RegisterScene("First", [] {
    GameObject::Create("Keeper");
    GameObject::Create("Scenery");
  });
  World::RegisterScene("Second", [] { GameObject::Create("Other"); });
  ASSERT_TRUE(world().LoadSceneNow("First"));
  // Marked while the first scene is loaded; Scenery is left unmarked and shows that the change
  // does clear the rest.
  world().DontDestroyOnLoad(world().FindByPath("Keeper"));
  world().LoadScene("Second");
  // LoadScene only asks for the change, which happens at the end of this frame.
  Frames(1);
  EXPECT_EQ(world().SceneName(), "Second");
  EXPECT_NE(world().FindByPath("Keeper"), nullptr);
  EXPECT_NE(world().FindByPath("Other"), nullptr);
  EXPECT_EQ(world().FindByPath("Scenery"), nullptr);
}

TEST_F(LifecycleTest, WorldPositionSurvivesReparenting) {
  GameObject* parent = GameObject::Create("Parent");
  parent->localPosition = {2, 1, -1};
  parent->localScale = {2, 2, 1};
  parent->localAngle = 90;
  GameObject* part = GameObject::Create("Part");
  part->localPosition = {5, 5, -3};
  // `true` keeps the place in the world, so the local position has to be worked out anew. The
  // offset from the parent is (3, 4, -2); x and y are turned back by 90 degrees and halved by the
  // scale, while z stays -2.
  part->SetParent(parent, true);
  const Vector3 p = part->Position();
  EXPECT_NEAR(p.x, 5, 1e-4);
  EXPECT_NEAR(p.y, 5, 1e-4);
  EXPECT_NEAR(p.z, -3, 1e-4);
  part->localPosition = {};
  // A local position of zero lies exactly on the parent, whatever its scale or angle.
  EXPECT_EQ(part->Position(), parent->Position());
}

TEST_F(LifecycleTest, ABackgroundLoadPreparesOverFramesAndWaitsToBeLetIn) {
  int stepsRun = 0;
  World::RegisterScene(
      "Prepared", [] { GameObject::Create("Built"); },
      [&stepsRun] {
        // Ten copies of one step, all counting into the same variable.
        std::vector<std::function<void()>> steps(10, [&stepsRun] { ++stepsRun; });
        return steps;
      });
  auto op = engine->GetWorld().LoadSceneAsync("Prepared");
  // Set before the first Step, or the scene could be let in as soon as its steps are done.
  op->allowSceneActivation = false;
  float last = 0;
  for (int frame = 1; frame <= 3; ++frame) {
    engine->Step();
    // Headless runs a fixed number of steps a frame, and the bar shows exactly that share.
    const int expected = std::min<int>(10, frame * static_cast<int>(World::kHeadlessStepsPerFrame));
    EXPECT_EQ(stepsRun, expected);
    // Preparation fills the bar to 0.9. At four steps a frame, the share the content test below
    // expects, the counts are 4, 8, 10 and the bar shows 0.36, 0.72, 0.9.
    EXPECT_FLOAT_EQ(op->progress, 0.9f * expected / 10);
    EXPECT_GT(op->progress, last);
    last = op->progress;
    EXPECT_FALSE(engine->GetWorld().FindByPath("Built"));
  }
  // Ready, but held until the loader lets the scene in.
  for (int frame = 0; frame < 5; ++frame) engine->Step();
  EXPECT_FALSE(op->isDone);
  // The last tenth is kept for letting the scene in, so the bar must stand still while it waits.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  op->allowSceneActivation = true;
  engine->Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(op->progress, 1.f);
  EXPECT_TRUE(engine->GetWorld().FindByPath("Built"));
  EXPECT_EQ(stepsRun, 10);
  World::RegisterScene("Prepared", [] {});  // the steps above count into this test's local
}

TEST_F(LifecycleTest, ABackgroundLoadWaitsForItsContentAndItsBarFollowsTheArrival) {
  // Per frame: how much of the scene's content the gate reports, and the bar it shows.
  struct Frame {
    float arrived;
    float bar;
    bool stepsRun;
  };
  // With a content gate, the content's arrival fills the first 0.45 and preparation the next. Half
  // arrived gives 0.225, a drop to 0.2 leaves that standing, and full arrival with 4 of 10 steps
  // run gives 0.45 + 0.18 = 0.63.
  const std::vector<Frame> frames = {
      {0.f, 0.f, false}, {0.5f, 0.225f, false}, {0.2f, 0.225f, false},  // a bar never goes back
      {1.f, 0.45f + 0.45f * 0.4f, true},                                   // in: preparation takes the other half
  };
  int stepsRun = 0;
  std::vector<std::string> asked;
  float arrived = 0;
  World::RegisterScene(
      "Gated", [] { GameObject::Create("Built"); },
      [&stepsRun] { return std::vector<std::function<void()>>(10, [&stepsRun] { ++stepsRun; }); });
  // The gate reads `arrived` by reference, so each row sets what the next Step will be told.
  World::SetContentGate([&](const std::string& scene) {
    asked.push_back(scene);
    return arrived;
  });
  auto op = engine->GetWorld().LoadSceneAsync("Gated");
  for (const Frame& f : frames) {
    arrived = f.arrived;
    engine->Step();
    EXPECT_FLOAT_EQ(op->progress, f.bar) << "content " << f.arrived;
    EXPECT_EQ(stepsRun > 0, f.stepsRun) << "content " << f.arrived;
    EXPECT_FALSE(engine->GetWorld().FindByPath("Built"));
  }
  // Six steps are left, two frames at four a frame, with one to spare. The limit keeps a load that
  // never ends from hanging the test.
  for (int frame = 0; frame < 3 && !op->isDone; ++frame) engine->Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(engine->GetWorld().FindByPath("Built"));
  // Asked while waiting, for this scene, and no more once the content was in.
  EXPECT_EQ(asked, std::vector<std::string>(4, "Gated"));
  // The gate and the scene's steps refer to this test's locals, so both must be replaced before it
  // returns or a later load would use dead variables.
  World::SetContentGate({});
  World::RegisterScene("Gated", [] {});
}

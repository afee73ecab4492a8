// Screen adaptation, the version label, scrollbar step buttons, the cut-out
// image and particle followers.
#include <ostream>
#include <vector>

#include "engine/render/ParticleEmitter.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/scenery/AspectRationDetector.h"
#include "game/scenery/AttachObjectsToParticles.h"
#include "game/scenery/CutOutMaskUI.h"
#include "game/scenery/ScrollbarIncrementer.h"
#include "game/scenery/VersionHandler.h"
#include "tests/game/scenery/SceneryFixture.h"

namespace scenery_test {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using game::DeviceType;

// Screen sizes are class-wide; every test here puts them back.
class ScreenTest : public SceneryTest {
 public:
  // The sizes are static and outlive the test object, so without this a later test would run on
  // the screen left by the previous one.
  void TearDown() override {
    engine::Screen::width = width_;
    engine::Screen::height = height_;
    engine::Screen::dpi = dpi_;
    SceneryTest::TearDown();
  }
  static void SetScreen(int w, int h, float dpi) {
    engine::Screen::width = w;
    engine::Screen::height = h;
    engine::Screen::dpi = dpi;
  }

 private:
  // These initialisers run when the test object is constructed, before a test body can call
  // SetScreen, so they hold the sizes to go back to.
  int width_ = engine::Screen::width, height_ = engine::Screen::height;
  float dpi_ = engine::Screen::dpi;
};

struct DeviceCase {
  int width, height;
  float dpi;
  DeviceType expected;
};
// GoogleTest prints a parameter through this operator, so a failing case shows as "2400x1080@400"
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const DeviceCase& c) {
  return os << c.width << "x" << c.height << "@" << c.dpi;
}

class DeviceDetection : public ScreenTest, public testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceDetection, TabletNeedsMoreThanSixAndAHalfInchesAndASquarishShape) {
  const DeviceCase& c = GetParam();
  SetScreen(c.width, c.height, c.dpi);
  EXPECT_EQ(game::AspectRationDetector::GetDeviceType(), c.expected);
}

// The diagonal in pixels divided by the density gives the inches: 2048x1536 has a diagonal of
// 2560, and 2560 / 264 = 9.70. The limit itself is still a phone: 1040x780 gives 1300 / 200 = 6.5,
// while 1044x780 gives about 6.52 and is a tablet. Size alone is not enough, as 2400x1080 passes
// 6.5 inches but is too long. With a density of 0 every size passes the limit, so the shape
// decides: 1300x1000 is a tablet, 2400x1000 a phone. A zero side counts as a phone, though 1920 /
// 160 is 12 inches.
INSTANTIATE_TEST_SUITE_P(Screens, DeviceDetection,
                         testing::Values(DeviceCase{2048, 1536, 264, DeviceType::Tablet},  // 9.70 in
                                         DeviceCase{1536, 2048, 264, DeviceType::Tablet},  // portrait alike
                                         DeviceCase{2400, 1080, 400, DeviceType::Phone},   // 6.58 in, ratio 2
                                         DeviceCase{1920, 1080, 320, DeviceType::Tablet},  // 6.88 in, ratio 1
                                         DeviceCase{1920, 1080, 400, DeviceType::Phone},   // 5.51 in
                                         DeviceCase{1040, 780, 200, DeviceType::Phone},    // exactly 6.5 in
                                         DeviceCase{1044, 780, 200, DeviceType::Tablet},   // a little more
                                         DeviceCase{1300, 1000, 0, DeviceType::Tablet},    // no density: infinite
                                         DeviceCase{2400, 1000, 0, DeviceType::Phone},
                                         DeviceCase{1920, 0, 160, DeviceType::Phone}));    // no size

// Both screens have 4:3 sides, so the results can be worked out by hand: 520x390 has a diagonal of
// 650 pixels, and 650 / 80 = 8.125.
TEST_F(ScreenTest, DiagonalIsTakenInInches) {
  SetScreen(2048, 1536, 264);
  EXPECT_NEAR(game::AspectRationDetector::DeviceDiagonalSizeInInches(), 9.697f, 1e-3f);
  SetScreen(520, 390, 80);  // 6.5 x 4.875 in
  EXPECT_NEAR(game::AspectRationDetector::DeviceDiagonalSizeInInches(), 8.125f, 1e-4f);
}

// Plain copies of what the detector may change, read after the first frame, so a test can compare
// them without holding on to the scene's objects.
struct LayoutResult {
  Vector2 offsetMin, offsetMax, dialogPos;
  Vector3 dialogScale;
  float spacing;
};

// Builds an area, a dialog and a row, lets a detector act on them and returns the outcome. Call
// SetScreen first: the detector does its work within Scene, so a size set afterwards comes too
// late.
LayoutResult RunDetector(SceneryTest& test) {
  engine::RectTransform* area = nullptr;
  engine::RectTransform* dialog = nullptr;
  engine::ui::HorizontalLayoutGroup* row = nullptr;
  test.Scene([&] {
    GameObject* o = GameObject::Create("Area");
    area = o->AddComponent<engine::RectTransform>();
    // The four offsets all differ, so an edge that moves by mistake, or takes another edge's
    // value, shows up in the result.
    area->SetAnchors({0, 0}, {1, 1});
    area->SetOffsetMin({10, 20});
    area->SetOffsetMax({-30, -40});
    GameObject* d = GameObject::Create("Dialog");
    dialog = d->AddComponent<engine::RectTransform>();
    dialog->anchoredPosition = {1, 2};
    row = GameObject::Create("Row")->AddComponent<engine::ui::HorizontalLayoutGroup>();
    // The row starts at a spacing that neither device type leads to, so both the phone and the
    // tablet result prove that the detector wrote it.
    row->spacing = 7;
    auto* detector = GameObject::Create("Detector")->AddComponent<game::AspectRationDetector>();
    detector->scrollRect = area;
    detector->top = 150;
    detector->bottom = -90;
    detector->dialog = dialog;
    detector->dialogScale = {0.8f, 0.8f, 1};
    detector->horizontalLayout = row;
  });
  return {area->OffsetMin(), area->OffsetMax(), dialog->anchoredPosition, dialog->Owner()->localScale, row->spacing};
}

// The spacing goes from 7 to -250, and a negative spacing slides the row's children over each
// other. The other expected values are the ones RunDetector set, which shows that a phone leaves
// the scroll area and the dialog alone.
TEST_F(ScreenTest, PhoneOnlyOverlapsTheRow) {
  SetScreen(2400, 1080, 400);
  const LayoutResult r = RunDetector(*this);
  EXPECT_FLOAT_EQ(r.spacing, -250);
  EXPECT_FLOAT_EQ(r.offsetMin.y, 20);
  EXPECT_FLOAT_EQ(r.offsetMax.y, -40);
  EXPECT_FLOAT_EQ(r.dialogPos.x, 1);
  EXPECT_FLOAT_EQ(r.dialogScale.x, 1);
}

TEST_F(ScreenTest, TabletMovesTheScrollEdgesTheDialogAndSpacesTheRow) {
  SetScreen(2048, 1536, 264);
  const LayoutResult r = RunDetector(*this);
  // `top` goes to the lower edge and `bottom` to the upper one, as the scenes are tuned.
  EXPECT_FLOAT_EQ(r.offsetMin.x, 10);
  // Only the y offsets change, from 20 to 150 and from -40 to -90. The x offsets keep their 10 and
  // -30.
  EXPECT_FLOAT_EQ(r.offsetMin.y, 150);
  EXPECT_FLOAT_EQ(r.offsetMax.x, -30);
  EXPECT_FLOAT_EQ(r.offsetMax.y, -90);
  // The position does not come from the test, which set the dialog to (1, 2). It is the detector's
  // own, unlike the scale, which is the dialogScale that RunDetector passed in.
  EXPECT_FLOAT_EQ(r.dialogPos.x, -75);
  EXPECT_FLOAT_EQ(r.dialogPos.y, 120);
  EXPECT_FLOAT_EQ(r.dialogScale.x, 0.8f);
  EXPECT_FLOAT_EQ(r.spacing, 50);
}

// Here scrollRect and dialog are left unset. The detector has to skip them and still reach the
// row, so a scene may wire up just the parts it has.
TEST_F(ScreenTest, TabletWithoutItsElementsStillSpacesTheRow) {
  SetScreen(2048, 1536, 264);
  engine::ui::HorizontalLayoutGroup* row = nullptr;
  Scene([&] {
    row = GameObject::Create("Row")->AddComponent<engine::ui::HorizontalLayoutGroup>();
    GameObject::Create("Detector")->AddComponent<game::AspectRationDetector>()->horizontalLayout = row;
  });
  EXPECT_FLOAT_EQ(row->spacing, 50);
}

TEST_F(SceneryTest, VersionLabelShowsTheAppVersion) {
  engine::ui::Text* label = nullptr;
  Scene([&] {
    label = GameObject::Create("Version")->AddComponent<engine::ui::Text>();
    // The placeholder differs from a real version, so the label can match only if the handler has
    // written to it.
    label->text = "v?";
    GameObject::Create("Handler")->AddComponent<game::VersionHandler>()->versionText = label;
  });
  // Two empty strings would also be equal, so the version itself must hold something for the next
  // check to count.
  EXPECT_FALSE(engine::Screen::AppVersion().empty());
  EXPECT_EQ(label->text, engine::Screen::AppVersion());
}

// `value` is where the bar must stand after one step, and `ownInteractable` tells whether the
// pressed button can still be used then.
struct StepCase {
  const char* label;
  float start, step;
  bool up;
  float value;
  bool ownInteractable;
};
std::ostream& operator<<(std::ostream& os, const StepCase& c) { return os << c.label; }

class ScrollbarSteps : public SceneryTest, public testing::WithParamInterface<StepCase> {};

TEST_P(ScrollbarSteps, StepClampsAndGreysOutAtTheEnd) {
  const StepCase& c = GetParam();
  engine::ui::Scrollbar* bar = nullptr;
  engine::ui::Button* own = nullptr;
  engine::ui::Button* other = nullptr;
  game::ScrollbarIncrementer* stepper = nullptr;
  Scene([&] {
    bar = GameObject::Create("Bar")->AddComponent<engine::ui::Scrollbar>();
    GameObject* button = GameObject::Create("Step");
    own = button->AddComponent<engine::ui::Button>();
    stepper = button->AddComponent<game::ScrollbarIncrementer>();
    other = GameObject::Create("Other")->AddComponent<engine::ui::Button>();
    // The other button starts greyed out, as it would be with the bar at its end. A step away from
    // that end must enable it again, which every case expects.
    other->interactable = false;
    stepper->target = bar;
    stepper->theOtherButton = other;
    stepper->step = c.step;
  });
  // Places the bar without telling its listeners, so the button states checked below come from the
  // step alone.
  bar->SetValueWithoutNotify(c.start);
  c.up ? stepper->Increment() : stepper->Decrement();
  // For "up to the top", 0.95 + 0.1 would be 1.05, and the bar must stop at 1. The tolerance is
  // fine enough to show that 0.9999 is kept and not snapped to 1, even though the button greys out
  // there.
  EXPECT_NEAR(bar->Value(), c.value, 1e-6f);
  EXPECT_EQ(own->interactable, c.ownInteractable);
  EXPECT_TRUE(other->interactable);
}

// The end is judged in half precision, whose steps just below 1 are about 0.0005 wide. So 0.9997 +
// 0.0002 = 0.9999 rounds to 1 and greys the button, while 0.99 + 0.009 = 0.999 rounds to about
// 0.99902 and leaves it usable. At the bottom, 1e-8 is less than half of the smallest
// half-precision number, about 6e-8, and rounds to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollbarSteps,
    testing::Values(StepCase{"up to the top", 0.95f, 0.1f, true, 1.f, false},
                    StepCase{"down to the bottom", 0.05f, 0.1f, false, 0.f, false},
                    StepCase{"up in the middle", 0.5f, 0.1f, true, 0.6f, true},
                    StepCase{"down in the middle", 0.5f, 0.1f, false, 0.4f, true},
                    // Half precision cannot tell these from the ends.
                    StepCase{"a hair below the top", 0.9997f, 0.0002f, true, 0.9999f, false},
                    StepCase{"a hair above the bottom", 0.001f, 0.00099999f, false, 1e-8f, false},
                    StepCase{"just far enough from the top", 0.99f, 0.009f, true, 0.999f, true}));

// The stepper has its other button but no target. Each call must log the message and return, hence
// a count of two for one Increment and one Decrement.
TEST_F(SceneryTest, UnsetScrollbarStepFailsAndChangesNothing) {
  engine::LogCapture log;
  engine::ui::Button* own = nullptr;
  game::ScrollbarIncrementer* stepper = nullptr;
  engine::ui::Scrollbar* bar = nullptr;
  Scene([&] {
    bar = GameObject::Create("Bar")->AddComponent<engine::ui::Scrollbar>();
    GameObject* button = GameObject::Create("Step");
    own = button->AddComponent<engine::ui::Button>();
    stepper = button->AddComponent<game::ScrollbarIncrementer>();
    stepper->theOtherButton = GameObject::Create("Other")->AddComponent<engine::ui::Button>();
  });
  // The bar is never given to the stepper. It stands close to the top, so a step that reached it
  // after all would show in its value.
  bar->SetValueWithoutNotify(0.95f);
  stepper->Increment();
  stepper->Decrement();
  EXPECT_EQ(log.Count("Setup ScrollbarIncrementer first!"), 2u);
  EXPECT_FLOAT_EQ(bar->Value(), 0.95f);
  EXPECT_TRUE(own->interactable);
}

// The veil is a child of the object with the Mask, and that parent's rectangle becomes its hole.
// The lonely image has no such parent, so it must stay whole instead of pointing at nothing.
TEST_F(SceneryTest, CutOutImageLeavesAHoleWhereTheMaskIs) {
  engine::ui::Image* veil = nullptr;
  engine::ui::Image* plain = nullptr;
  engine::RectTransform* hole = nullptr;
  Scene([&] {
    GameObject* mask = GameObject::Create("Mask");
    hole = mask->AddComponent<engine::RectTransform>();
    mask->AddComponent<engine::ui::Mask>();
    GameObject* v = GameObject::Create("Veil", mask);
    v->AddComponent<engine::RectTransform>();
    veil = v->AddComponent<engine::ui::Image>();
    v->AddComponent<game::CutOutMaskUI>();
    GameObject* p = GameObject::Create("Lonely");
    p->AddComponent<engine::RectTransform>();
    plain = p->AddComponent<engine::ui::Image>();
    p->AddComponent<game::CutOutMaskUI>();
  });
  EXPECT_EQ(veil->cutOut, engine::ui::Image::CutOut::Rectangle);
  EXPECT_EQ(veil->cutOutTarget.Get(), hole);
  EXPECT_EQ(plain->cutOut, engine::ui::Image::CutOut::None);
}

// Sets up an emitter that makes no particles by itself, so each test decides through Emit how many
// are alive and can count the followers exactly.
class ParticleFollowers : public SceneryTest {
 public:
  void SetUp() override {
    SceneryTest::SetUp();
    follower = GameObject::NewTemplateObject("Follower");
    Scene([&] {
      GameObject* o = GameObject::Create("Fireflies");
      // Away from the origin, world and local positions differ, so a follower placed in the wrong
      // space is noticed.
      o->localPosition = {2, 1, 0};
      emitter = o->AddComponent<engine::ParticleEmitter>();
      emitter->maxParticles = 50;
      emitter->emissionRate = 0;
      // The particles live far longer than the few frames a test runs, so none dies between Emit
      // and the checks.
      emitter->lifetime = 100;
      emitter->startSpeed = 0.5f;
      attach = o->AddComponent<game::AttachObjectsToParticles>();
      attach->m_Template = follower.get();
    });
  }
  // Hidden followers stay in m_Instances, so its size tells how many were ever made, and the
  // active ones have to be counted separately.
  int Shown() const {
    int shown = 0;
    for (auto& f : attach->m_Instances) shown += f->ActiveSelf() ? 1 : 0;
    return shown;
  }

  // The fixture owns the template and the component gets a raw pointer to it, so it has to be kept
  // here for as long as the component may copy it.
  std::unique_ptr<GameObject> follower;
  engine::ParticleEmitter* emitter = nullptr;
  game::AttachObjectsToParticles* attach = nullptr;
};

TEST_F(ParticleFollowers, OneFollowerPerParticleHiddenNotDestroyed) {
  // The particle buffer has room for maxParticles from the start, before a single particle exists.
  // Followers are made only as they are needed, which is why there are 30 of them below and not
  // 50.
  EXPECT_EQ(attach->m_Particles.size(), 50u);
  emitter->Emit(30);
  Frames(2);
  ASSERT_EQ(attach->m_Instances.size(), 30u);
  EXPECT_EQ(Shown(), 30);
  // Follower i belongs to live particle i, so the two lists can be compared index by index.
  const std::vector<Vector3> live = emitter->LiveParticlePositions();
  for (size_t i = 0; i < live.size(); ++i) {
    EXPECT_NEAR(attach->m_Instances[i]->Position().x, live[i].x, 1e-4f);
    EXPECT_NEAR(attach->m_Instances[i]->Position().y, live[i].y, 1e-4f);
  }
  // Going from 30 particles to 10 must hide 20 followers and keep them for later use, so the list
  // stays at 30 while 10 are shown.
  emitter->Clear();
  emitter->Emit(10);
  Frames(1);
  EXPECT_EQ(attach->m_Instances.size(), 30u);
  EXPECT_EQ(Shown(), 10);
  // No frame runs after this, so switching the object off must itself stop the emission and hide
  // the remaining followers.
  attach->Owner()->SetActive(false);
  EXPECT_FALSE(emitter->emitting);
  EXPECT_EQ(Shown(), 0);
}

TEST_F(ParticleFollowers, LocalSpaceParticlesPlaceFollowersInTheObjectsSpace) {
  // Set before Emit, so the particles are simulated in the emitter's space from their first frame.
  emitter->simulationSpace = engine::SimulationSpace::Local;
  emitter->Emit(3);
  Frames(1);
  ASSERT_EQ(attach->m_Instances.size(), 3u);
  const std::vector<Vector3> live = emitter->LiveParticlePositions();
  // LiveParticlePositions gives world positions in this mode too, so they match the follower's
  // world position. The emitter stands at x = 2, so the follower's local x is the same value less
  // 2.
  EXPECT_NEAR(attach->m_Instances[0]->Position().x, live[0].x, 1e-4f);
  EXPECT_NEAR(attach->m_Instances[0]->localPosition.x, live[0].x - 2, 1e-4f);
}

}  // namespace
}  // namespace scenery_test

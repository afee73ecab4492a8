#include "UiFixture.h"
#include "engine/render/RenderDevice.h"

namespace ui_test {
namespace {

std::array<int, 3> PixelAt(const engine::Image& frame, int x, int y) {
  const uint8_t* p = frame.At(x, y);
  return {p[0], p[1], p[2]};
}

class DrawTest : public UiTest {
 public:
  // Steps first, so that changes made since the last frame are drawn before the capture.
  engine::Image Frame() {
    engine->Step();
    return RenderDevice::Current()->Capture();
  }
};

// Whole UI trees draw by sorting order, trees of one order in the scene's
// order (not the order they woke in); a nested canvas, a hidden or switched-off
// one and one being destroyed draw nothing of their own.
TEST_F(DrawTest, RootCanvasesDrawBySortingOrderThenSceneOrder) {
  auto canvasOn = [](GameObject* o, int order) {
    o->AddComponent<RectTransform>();
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = order;
    return c;
  };
  GameObject* holder = GameObject::Create("Holder");
  GameObject* late = GameObject::Create("Late", holder);
  late->SetActive(false);
  Canvas* front = canvasOn(GameObject::Create("Front"), 2);
  Canvas* a = canvasOn(GameObject::Create("A"), 1);
  canvasOn(GameObject::Create("Nested", a->Owner()), 0);
  Canvas* back = canvasOn(GameObject::Create("Back"), -1);
  canvasOn(GameObject::Create("Off"), 1)->SetEnabled(false);
  GameObject* gone = GameObject::Create("Gone");
  canvasOn(gone, 1);
  GameObject* hidden = GameObject::Create("Hidden");
  canvasOn(hidden, 1);
  hidden->SetActive(false);
  // Wakes last, but its tree comes first in the scene.
  Canvas* first = canvasOn(late, 1);
  late->SetActive(true);
  GameObject::Destroy(gone);
  EXPECT_EQ(Canvas::RootCanvasesInDrawOrder(), (std::vector<Canvas*>{back, canvas, first, a, front}));
}

TEST_F(DrawTest, GroupsFadeAndMasksClipWhatTheCanvasDraws) {
  RenderSystem::clearColor = {0, 0, 0, 1};
  RectTransform* panel = Element("Panel", {0, 1}, {100, -100}, {200, 200});
  panel->pivot = {0, 1};
  panel->Owner()->AddComponent<Image>()->color = {1, 0, 0, 1};
  panel->Owner()->AddComponent<Mask>();
  // A child twice the panel's width: the mask cuts it at the panel's edge.
  RectTransform* child = Element("Child", {0, 1}, {0, 0}, {400, 100}, panel->Owner());
  child->pivot = {0, 1};
  child->Owner()->AddComponent<Image>()->color = {0, 0, 1, 1};
  auto frame = Frame();
  // The panel covers 100 to 300 both ways. The child covers x 100 to 500 and y 100 to 200, so the
  // three points show the child, the bare panel, and the part of the child that is cut off.
  EXPECT_EQ(PixelAt(frame, 150, 150), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(PixelAt(frame, 150, 250), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(PixelAt(frame, 350, 150), (std::array<int, 3>{0, 0, 0}));

  panel->Owner()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  frame = Frame();
  // Half-transparent red over black gives 255 / 2; the tolerance allows for rounding.
  EXPECT_NEAR(PixelAt(frame, 150, 250)[0], 128, 2);
}

TEST_F(DrawTest, CutOutDarkensEverythingButTheHole) {
  RenderSystem::clearColor = {1, 1, 1, 1};
  RectTransform* veil = Element("Veil", {0.5f, 0.5f}, {}, {0, 0});
  veil->Stretch();
  auto* image = veil->Owner()->AddComponent<Image>();
  image->color = {0, 0, 0, 1};
  RectTransform* target = Element("Target", {0, 1}, {400, -300}, {200, 100});
  target->pivot = {0, 1};
  image->cutOutTarget = target;
  for (Image::CutOut shape : {Image::CutOut::Rectangle, Image::CutOut::Ellipse}) {
    image->cutOut = shape;
    auto frame = Frame();
    EXPECT_EQ(PixelAt(frame, 500, 350), (std::array<int, 3>{255, 255, 255})) << static_cast<int>(shape);
    EXPECT_EQ(PixelAt(frame, 100, 100), (std::array<int, 3>{0, 0, 0})) << static_cast<int>(shape);
    // The first and last points lie near opposite corners, so the veil has to cover the whole
    // screen.
    EXPECT_EQ(PixelAt(frame, 1270, 710), (std::array<int, 3>{0, 0, 0})) << static_cast<int>(shape);
  }
  // Near the corner of the target: inside the rectangle hole, outside the ellipse.
  image->cutOut = Image::CutOut::Rectangle;
  EXPECT_EQ(PixelAt(Frame(), 405, 305)[0], 255);
  image->cutOut = Image::CutOut::Ellipse;
  // The hole spans x 400 to 600 and y 300 to 400, centred on (500, 350). For (405, 305) the
  // ellipse sum is (95 / 100)^2 + (45 / 50)^2 = 1.71, above 1 and so outside.
  EXPECT_EQ(PixelAt(Frame(), 405, 305)[0], 0);
}

TEST_F(DrawTest, DisabledButtonLooksDimmed) {
  RenderSystem::clearColor = {0, 0, 0, 1};
  auto* button = Widget<Button>("Button", {200, 200}, {100, 100});
  button->Owner()->GetComponent<Image>()->color = {1, 1, 1, 1};
  const int bright = PixelAt(Frame(), 200, 200)[0];
  button->interactable = false;
  const int dimmed = PixelAt(Frame(), 200, 200)[0];
  EXPECT_EQ(bright, 255);
  EXPECT_LT(dimmed, 200);
}

}  // namespace
}  // namespace ui_test

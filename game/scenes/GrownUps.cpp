#include "game/scenes/GrownUps.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/scenes/ScreenLayout.h"
#include "game/scenes/UiKit.h"
#include "game/shell/BasicNotifacations.h"
#include "game/shell/PGP_CheckIcon.h"
#include "game/shell/PGP_check.h"
#include "game/shell/ParentalGatePro.h"
#include "game/shell/RatingSystem.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
namespace ui = engine::ui;
using namespace uikit;

namespace {

// Grown-up panels stay quiet: muted ink on cream, no pictures worth tapping.
constexpr engine::Color kGrownUpVeil{0.13f, 0.12f, 0.16f, 0.86f};  // darker than the children's veil
constexpr engine::Color kQuietButton{0.95f, 0.93f, 0.9f, 1.f};
constexpr engine::Color kGreyInk{0.42f, 0.4f, 0.44f, 1.f};
constexpr Vector2 kCardSize{900, 600};
// Upright screens get a tall card: the answers stand two by two and the words wrap.
constexpr Vector2 kUprightCardSize{600, 820};
constexpr float kDot = 20, kDotGap = 14;

using uikit::OnClick;

/// The least size of a grown-up's control on this screen, in the units of `parent`'s canvas.
float GrownUpSize(const GameObject* parent) {
  const auto* canvas = parent ? parent->GetComponentInParent<engine::Canvas>() : nullptr;
  const ScreenLayout layout = ScreenLayout::ForCanvas(canvas);
  // A card drawn smaller than its design (a narrow screen) needs larger controls inside it.
  float scale = 1;
  for (const GameObject* o = parent; o && o->GetComponent<engine::Canvas>() == nullptr; o = o->Parent())
    scale *= o->localScale.x;
  return layout.Units(layout.grownUp + 0.5f) / std::max(0.1f, scale);
}

// The label gives up its raycast target so that it does not catch touches meant for a control
// beneath it.
ui::Text* PlainLabel(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                     const std::string& text, float fontSize, engine::Color color = kInk) {
  ui::Text* label = Label(name, Element(name, parent, anchor, position, size), text, fontSize, color);
  label->raycastTarget = false;
  return label;
}

// Only the height is raised to the grown-up minimum; width and position stay as given. The button
// grows about its centre, so callers must leave room above and below.
ui::Button* TextButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                       const std::string& text, float fontSize = 30) {
  size.y = std::max(size.y, GrownUpSize(parent));
  GameObject* o = Element(name, parent, anchor, position, size);
  auto* face = o->AddComponent<ui::Image>();
  face->color = kQuietButton;
  face->cornerRadius = 16;
  Label("Label", o, text, fontSize)->raycastTarget = false;
  return o->AddComponent<ui::Button>();
}

GameObject* Card(GameObject* root, const std::string& picture, Vector2 size = kCardSize) {
  GameObject* card = Element("Card", root, {0.5f, 0.5f}, {0, 0}, size);
  card->AddComponent<ui::Image>()->SetSprite("UI/" + picture);
  return card;
}

/// A rounded cover over the card's body, under its header band.
GameObject* BodyCover(const std::string& name, GameObject* card) {
  const Vector2 size = RectOf(card)->sizeDelta;
  GameObject* cover = Element(name, card, {0.5f, 0}, {0, 24}, {size.x - 48, size.y - 170}, {0.5f, 0});
  Panel(cover, {1.f, 0.973f, 0.925f, 1.f}, 18);
  return cover;
}

ui::Toggle* ChoiceRow(const std::string& name, GameObject* parent, float y, const std::string& text) {
  // A plain tick box: the tick shows only while the choice is on.
  const float side = std::max(56.f, GrownUpSize(parent));
  GameObject* box = Element(name, parent, {0, 1}, {110, y}, {side, side});
  auto* face = box->AddComponent<ui::Image>();
  face->color = kCreamEdge;
  face->cornerRadius = 12;
  auto* inner = Fill("Inner", box, 5)->AddComponent<ui::Image>();
  inner->color = {1, 1, 1, 1};
  inner->cornerRadius = 8;
  inner->raycastTarget = false;
  ui::Image* tick = Icon(box, "IconOk", 4);
  auto* toggle = box->AddComponent<ui::Toggle>();
  toggle->graphic = tick;
  toggle->SetIsOnWithoutNotify(false);
  // The words take the rest of the row, wrapping on a narrow card.
  const float left = std::max(170.f, 110 + side / 2 + 20);
  const float width = std::min(600.f, RectOf(parent)->sizeDelta.x - left - 30);
  PlainLabel(name + " Text", parent, {0, 1}, {left + width / 2, y}, {width, 72}, text, 26)->alignment =
      ui::TextAnchor::MiddleLeft;
  return toggle;
}

// Moves the object to the last place among its siblings, where it is drawn over them. A null or
// parentless object is left alone.
void ToFront(GameObject* o) {
  if (o && o->Parent()) o->SetSiblingIndex(o->Parent()->ChildCount() - 1);
}

ParentalGatePro* BuildGate(GameObject* canvas) {
  const ScreenLayout layout = ScreenLayout::ForCanvas(canvas);
  const bool upright = layout.IsUpright();
  GameObject* root = Fill("Parental Gate", canvas);
  root->AddComponent<ui::Image>()->color = kGrownUpVeil;
  const Vector2 size = upright ? kUprightCardSize : kCardSize;
  GameObject* card = Card(root, upright ? "ParentalGatePanelUpright" : "ParentalGatePanel", size);
  auto* gate = root->AddComponent<ParentalGatePro>();
  gate->QuestionList = LoadQuizQuestions("ParentalGate");
  gate->helpSound = engine::AudioClip::Load("Voice/ParentalHelp");

  // Upright, the tall card is shrunk or grown to fit between the top margin and the banner's strip;
  // its controls grow inside it so that they stay a grown-up's size.
  // Landscape, it is only ever made smaller, to keep the banner's strip clear.
  const float fit = layout.CardScale(size, 64, layout.grownUp + 0.5f);
  const float scale = upright ? fit : std::min(1.f, fit);
  card->localScale = {scale, scale, 1};
  RectOf(card)->anchoredPosition = {0, layout.CardShift()};
  // A grown-up's controls are 9 mm at least, on a phone too.
  const float least = GrownUpSize(card);
  const float corner = std::max(64.f, least);
  const float cornerX = 48 + corner / 2;
  ui::Button* close = IconButton("Close Button", card, "IconClose", {1, 1}, {-cornerX, -82}, corner);
  // Help reads the question aloud: a question mark, nothing a child would take for "go". On the
  // narrow upright card it takes the header's other corner and the heading moves under the band.
  const Vector2 helpAt = upright ? Vector2{cornerX, -82} : Vector2{-cornerX - corner - layout.Units(2 * layout.gap), -82};
  gate->helpSoundButton = IconButton("Help Button", card, "IconHelp", {upright ? 0.f : 1.f, 1}, helpAt, corner);
  const float headingWidth = upright ? size.x - 100 : 330.f;
  PlainLabel("Heading", card, upright ? Vector2{0.5f, 1} : Vector2{0, 1},
             upright ? Vector2{0, -190} : Vector2{210, -82}, {headingWidth, 50}, "For grown-ups", upright ? 24.f : 28.f,
             kGreyInk);

  const float answerHeight = std::max(96.f, least);
  const float questionTop = upright ? 215.f : 173.f, questionHeight = upright ? 140.f : 90.f;
  const float apart = std::max(20.f, layout.Units(layout.gap) / scale);
  // Two rows of two under the question; on a short screen, where answers of a grown-up's
  // size would reach up over the question or down to the dots, one row of four.
  const float answersTop = questionTop + questionHeight, dotsTop = size.y - 62 - kDot / 2 - 10;
  const float twoRowsTop = questionTop + 117 + questionHeight - answerHeight - 20;
  const bool oneRow = !upright && (twoRowsTop < answersTop || twoRowsTop + 2 * answerHeight + apart > dotsTop);
  const int columns = oneRow ? 4 : 2;
  const float answerWidth = oneRow ? (size.x - 100 - 3 * apart) / 4 : upright ? 250.f : 340.f;
  const float rows = oneRow ? 1.f : 2.f;
  const Vector2 gridSize{static_cast<float>(columns) * answerWidth + static_cast<float>(columns - 1) * apart,
                         rows * answerHeight + (rows - 1) * apart};
  gate->questionTXT = PlainLabel("Question", card, {0.5f, 1}, {0, -questionTop - questionHeight / 2},
                                 {size.x - 100, questionHeight}, "", 32);
  GameObject* answers =
      oneRow ? Element("Answers", card, {0.5f, 1}, {0, -answersTop - (dotsTop - answersTop) / 2}, gridSize)
             : Element("Answers", card, {0.5f, 1}, {0, -questionTop - 117 - questionHeight},
                       {2 * answerWidth + 40, 2 * answerHeight + 40});
  auto* grid = answers->AddComponent<ui::GridLayoutGroup>();
  grid->cellSize = {answerWidth, answerHeight};
  grid->spacing = {apart, apart};
  grid->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = columns;
  for (int i = 0; i < 4; ++i) {
    ui::Button* b = TextButton("Answer " + std::to_string(i), answers, {0, 1}, {0, 0}, grid->cellSize, "", 36);
    Ref<ParentalGatePro> self(gate);
    OnClick(b, [self, i] {
      if (self) self->CheckAnswer(i);
    });
  }

  const int needed = std::clamp(gate->RightQuestionsToAgree, 1, std::max<int>(1, static_cast<int>(gate->QuestionList.size())));
  const float row = static_cast<float>(needed) * kDot + static_cast<float>(needed - 1) * kDotGap;
  GameObject* progress = Element("Progress", card, {0.5f, 0}, {0, 62}, {row, kDot});
  progress->AddComponent<ui::HorizontalLayoutGroup>()->spacing = kDotGap;
  GameObject* dot = Element("Progress Dot", root, {0.5f, 0.5f}, {0, 0}, {kDot, kDot});
  auto* dotImage = dot->AddComponent<ui::Image>();
  dotImage->cornerRadius = kRound;
  dotImage->raycastTarget = false;
  dot->SetActive(false);
  gate->rightAnswersParent = progress;
  gate->rightAnswerTemplate = dot;

  GameObject* fail = BodyCover("Fail Panel", card);
  PlainLabel("Fail Text", fail, {0.5f, 1}, {0, -150}, {size.x - 140, upright ? 200.f : 120.f},
             "That answer was not right, so the grown-ups' area stays closed.", 30);
  ui::Button* failOk = TextButton("Fail OK", fail, {0.5f, 0}, {0, 90}, {260, 88}, "OK");
  fail->SetActive(false);
  gate->failPanel = fail;

  GameObject* success = BodyCover("Success Panel", card);
  PlainLabel("Success Text", success, {0.5f, 1}, {0, -50}, {size.x - 140, 60}, "Thank you. You may go on.", 30);
  // The tick boxes stand a gap apart however large a grown-up's finger makes them.
  const float rowStep = std::max(upright ? 110.f : 80.f, GrownUpSize(success) + layout.Units(layout.gap) / scale + 4);
  gate->disableInSession = ChoiceRow("Session Toggle", success, -130, "Don't ask again until the game restarts");
  gate->disableForever = ChoiceRow("Forever Toggle", success, -130 - rowStep, "Don't ask again on this device");
  ui::Button* go = TextButton("Continue Button", success, {0.5f, 0}, {0, 60}, {300, 88}, "Continue");
  success->SetActive(false);
  gate->allRightPanel = success;

  Ref<ParentalGatePro> self(gate);
  Ref<GameObject> rootRef(root);
  OnClick(failOk, [self] {
    if (self) self->Continue();
  });
  OnClick(go, [self] {
    if (self) self->Continue();
  });
  // Closing without an answer keeps the grown-ups' panel shut: the hide step hides it.
  OnClick(close, [self, rootRef] {
    if (!self || !rootRef) return;
    self->parentalGateAgree = false;
    rootRef->SetActive(false);
  });
  root->SetActive(false);
  return gate;
}

}  // namespace

// Returns the first gate that is not being destroyed, and then `canvas` goes unused, so the gate
// may sit on another canvas. A waiting gate is hidden, so the search has to take in inactive
// objects; otherwise each caller would build its own.
ParentalGatePro* EnsureParentalGate(GameObject* canvas) {
  if (engine::World::HasCurrent())
    for (ParentalGatePro* gate : engine::World::Current().FindObjectsOfTypeAll<ParentalGatePro>())
      if (!gate->Owner()->IsDestroying()) return gate;
  return BuildGate(canvas);
}

ParentalGatePro* AddParentalGate(GameObject* canvas, ui::Button* grownUpButton, GameObject* panelBehindTheGate) {
  ParentalGatePro* gate = EnsureParentalGate(canvas);
  ToFront(gate->Owner());
  if (!panelBehindTheGate) return gate;
  panelBehindTheGate->AddComponent<PGP_check>();

  // At the top of the screen, clear of the banner at the bottom, and big enough for a grown-up's finger.
  const ScreenLayout layout = ScreenLayout::ForCanvas(canvas);
  const float height = std::max(60.f, layout.Units(layout.grownUp + 1));
  // On a narrow screen the button keeps within the width and its words get smaller.
  const float room = layout.Units(layout.widthMm - 2 * layout.margin);
  const float narrow = std::min(1.f, room / (520 * height / 60));
  ui::Button* again = TextButton("Ask Again Button", panelBehindTheGate, {0.5f, 1},
                                 {0, -layout.Units(layout.margin) - height / 2}, {520 * height / 60 * narrow, height},
                                 "Ask the grown-up question again", 24 * height / 60 * narrow);
  auto* againText = again->Owner()->GetComponentInChildren<ui::Text>(true);
  againText->color = kGreyInk;
  againText->Owner()->AddComponent<PGP_CheckIcon>()->inactiveColor = kGreyInk;
  Ref<ParentalGatePro> gateRef(gate);
  OnClick(again, [gateRef] {
    if (gateRef) gateRef->ActivateGate();
  });
  if (grownUpButton) {
    if (GameObject* icon = grownUpButton->Owner()->FindChild("Icon")) {
      // Dimmed while the gate lets grown-up panels straight through.
      icon->AddComponent<PGP_CheckIcon>()->inactiveColor = {1, 1, 1, 0.45f};
    }
  }
  return gate;
}

// The RatingSystem sits on its own object, which stays active while the prompt is hidden. Every
// call builds a new prompt, but the gate is shared.
RatingSystem* AddRatingPrompt(GameObject* canvas) {
  ParentalGatePro* gate = EnsureParentalGate(canvas);
  GameObject* keeper = GameObject::Create("Rating System", canvas);
  keeper->AddComponent<engine::RectTransform>();
  auto* rating = keeper->AddComponent<RatingSystem>();

  GameObject* root = Fill("Rating Prompt", canvas);
  root->AddComponent<ui::Image>()->color = kGrownUpVeil;
  GameObject* card = Card(root, "RatingPanel");
  PlainLabel("Heading", card, {0, 1}, {210, -82}, {330, 50}, "For grown-ups", 28, kGreyInk);
  PlainLabel("Question", card, {0.5f, 1}, {0, -210}, {780, 60}, "Enjoying Zorvanta?", 36);
  PlainLabel("Ask", card, {0.5f, 1}, {0, -290}, {760, 90},
             "A rating in the store helps our small studio make more to build.", 26, kGreyInk);
  // Five stars of 44 and four gaps of 10 make the row 260 wide. They are decoration: none of them
  // catches a touch or sets a score.
  GameObject* stars = Element("Stars", card, {0.5f, 1}, {0, -370}, {5 * 44 + 4 * 10, 44});
  stars->AddComponent<ui::HorizontalLayoutGroup>()->spacing = 10;
  for (int i = 0; i < 5; ++i) {
    auto* star = Element("Star", stars, {0.5f, 0.5f}, {0, 0}, {44, 44})->AddComponent<ui::Image>();
    star->SetSprite("UI/StarEmpty");
    star->preserveAspect = true;
    star->raycastTarget = false;
  }
  ui::Button* later = TextButton("Later Button", card, {0.5f, 0}, {-170, 92}, {300, 88}, "Later");
  ui::Button* rate = TextButton("Rate Button", card, {0.5f, 0}, {170, 92}, {300, 88}, "Rate in the store");

  // Leaving the game for the store is a grown-up step: it stands behind the gate.
  GameObject* confirm = BodyCover("Store Confirm", card);
  PlainLabel("Confirm Text", confirm, {0.5f, 1}, {0, -120}, {760, 120},
             "This opens the game's page in the store, outside the game.", 30);
  ui::Button* back = TextButton("Back Button", confirm, {0.5f, 0}, {-170, 70}, {300, 88}, "Back");
  ui::Button* open = TextButton("Open Store Button", confirm, {0.5f, 0}, {170, 70}, {300, 88}, "Open the store");
  confirm->SetActive(false);
  // The confirm card is hidden before it gets its check, so the gate is first involved when the
  // rate button shows the card.
  confirm->AddComponent<PGP_check>();
  root->SetActive(false);
  rating->ratingPanel = root;

  Ref<RatingSystem> self(rating);
  Ref<GameObject> confirmRef(confirm);
  OnClick(later, [self] {
    if (self) self->LaterButton();
  });
  OnClick(rate, [confirmRef] {
    if (confirmRef) confirmRef->SetActive(true);
  });
  OnClick(back, [confirmRef] {
    if (confirmRef) confirmRef->SetActive(false);
  });
  // The confirm card is hidden before RateButton runs, so the prompt would open on its question
  // the next time, not on this step.
  OnClick(open, [self, confirmRef] {
    if (confirmRef) confirmRef->SetActive(false);
    if (self) self->RateButton();
  });
  // The prompt was added after the gate and would cover it, yet the quiz has to appear over the
  // prompt when the confirm card is shown.
  ToFront(gate->Owner());
  return rating;
}

// Needs a current world, which it does not check for. The keeper has no parent, so no scene object
// takes it along when it is destroyed, and the search for the component is what stops a second
// one.
void AddReminder() {
  // Once per launch: the reminder sits on an object that outlives the scenes, so
  // coming back to the menu does not schedule a second one.
  engine::World& world = engine::World::Current();
  if (world.FindObjectOfType<BasicNotifacations>()) return;
  GameObject* keeper = GameObject::Create("Reminder");
  world.DontDestroyOnLoad(keeper);
  keeper->AddComponent<BasicNotifacations>();
}

}  // namespace game

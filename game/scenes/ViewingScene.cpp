// The viewing screen: a meadow and a camera, the slot list (one big picture per
// save slot), the viewing canvas with the photo and back buttons, the loading
// cover, the empty-slot note, the watermark, the photo flash, sound and ads.
#include "game/scenes/ViewingScene.h"

#include <algorithm>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/build/PartCategories.h"
#include "game/persistence/LoadBuilding.h"
#include "game/persistence/SaveBuilding.h"
#include "game/scenes/BuildScenery.h"
#include "game/scenes/GrownUps.h"
#include "game/scenes/SavePanel.h"
#include "game/scenes/SceneSound.h"
#include "game/scenes/ScreenLayout.h"
#include "game/scenes/UiKit.h"
#include "game/scenery/Sky.h"
#include "game/shell/AdmobManager.h"
#include "game/shell/MediaManager.h"
#include "game/shell/PGP_CheckIcon.h"
#include "game/shell/PGP_check.h"
#include "game/shell/SharePass.h"
#include "game/shell/SceneLoader.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
namespace ui = engine::ui;
using namespace uikit;

constexpr float kZoom = 6.5f;
// The slot pictures are 4:3, large enough for a small finger to hit without trying.
constexpr Vector2 kShownSlotSize{256, 192};
constexpr float kShownSlotGap = 28;

GameObject* NewCanvas(const std::string& name, int sortingOrder) {
  GameObject* o = GameObject::Create(name);
  o->AddComponent<engine::RectTransform>();
  o->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  return o;
}

/// A big slot picture showing the house it holds; a slot without a saved building looks empty and
/// pale, one whose file is damaged shows its house in pieces.
ui::Button* SlotButton(const std::string& name, int number, GameObject* row, float x) {
  GameObject* o = Element(name, row, {0.5f, 0.5f}, {x, 0}, kShownSlotSize);
  // The slot object only catches the touch; its picture is drawn over it.
  o->AddComponent<ui::Image>()->color = engine::Color::Clear();
  ShowSlot(MakeSlotFace(o, number, 56), name);
  return o->AddComponent<ui::Button>();
}

/// A note over the slot list: a card with one picture and an OK button.
GameObject* PictureNote(const std::string& name, GameObject* canvas, const std::string& picture) {
  GameObject* card = VeiledCard(name, canvas, {560, 300});
  GameObject* note = card->Parent();
  auto* image = Element("Picture", card, {0.5f, 1}, {0, -92}, {176, 132})->AddComponent<ui::Image>();
  image->SetSprite(picture);
  image->preserveAspect = true;
  image->raycastTarget = false;
  ui::Button* ok = IconButton(name + " Ok", card, "IconOk", {0.5f, 0}, {0, 62}, 84);
  const Ref<GameObject> self(note);
  ok->onClick.AddListener([self] {
    if (self) self->SetActive(false);
  });
  note->SetActive(false);
  return note;
}

void GoToMainMenu() {
  if (SceneLoader::Instance) {
    SceneLoader::Instance->LoadScene("MainMenu");
    return;
  }
  engine::World::Current().LoadScene("MainMenu");
}

}  // namespace

void BuildViewingScene() {
  // One ads manager for the whole run, before anything else: it has started by
  // the time any other start step of the scene reaches it.
  AdmobManager::ForThisRun();

  engine::RenderSystem::clearColor = kSkyColour;

  // The world ------------------------------------------------------------------
  GameObject* building = GameObject::Create("Building");
  building->tag = kBuildingTag;

  // The meadow stands in for a background while no building is on view.
  GameObject* defaultBG = AddMeadow("Default Background");

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->localPosition = {0, 0, -10};
  cameraObject->AddComponent<engine::Camera>()->orthographicSize = kZoom;
  SpreadMeadow(defaultBG, 0, kZoom * static_cast<float>(engine::Screen::width) /
                                 static_cast<float>(std::max(1, engine::Screen::height)));

  // Sound ------------------------------------------------------------------------
  AddSceneSound();

  // The slot list ------------------------------------------------------------------
  GameObject* mainCanvas = NewCanvas("Slot Canvas", 0);
  GameObject* slotList = Fill("Slot List", mainCanvas);
  auto* canvasMain = slotList->AddComponent<engine::CanvasGroup>();
  // The card of four slots fits every screen from 4:3 to 20:9, its slots a child's size.
  const ScreenLayout layout = ScreenLayout::ForCanvas(mainCanvas);
  const float cardScale = layout.CardScale({1200, 420}, kShownSlotSize.y, layout.target);
  GameObject* card = Element("Card", slotList, {0.5f, 0.5f}, {0, layout.CardShift()}, {1200, 420});
  card->localScale = {cardScale, cardScale, 1};
  Panel(card, kCream, 40);
  Icon(Element("Heading", card, {0.5f, 1}, {0, -58}, {84, 84}), "IconHome", 0);
  GameObject* row = Element("Slots", card, {0.5f, 0.5f}, {0, -20}, {1200, kShownSlotSize.y});
  const float count = static_cast<float>(std::size(kSaveSlotNames));
  std::vector<ui::Button*> slots;
  for (size_t i = 0; i < std::size(kSaveSlotNames); ++i) {
    const float x = (static_cast<float>(i) - (count - 1) / 2.f) * (kShownSlotSize.x + kShownSlotGap);
    slots.push_back(SlotButton(kSaveSlotNames[i], static_cast<int>(i) + 1, row, x));
  }
  const float corner = std::max(84.f, layout.Units(layout.target + 0.5f));
  const float cornerAt = layout.Units(layout.margin) + corner / 2;
  ui::Button* back = IconButton("Back Button", slotList, "IconBack", {0, 1}, {cornerAt, -cornerAt}, corner);

  // The viewing canvas: photo and back ---------------------------------------------
  GameObject* shareCanvas = NewCanvas("View Canvas", 1);
  GameObject* controls = Fill("View Controls", shareCanvas);
  auto* canvasShare = controls->AddComponent<engine::CanvasGroup>();
  canvasShare->alpha = 0;
  canvasShare->interactable = false;
  canvasShare->blocksRaycasts = false;
  ui::Button* close = IconButton("Close View Button", controls, "IconBack", {0, 1}, {cornerAt, -cornerAt}, corner);
  // The photo button sits above the banner's strip, at the right.
  const float photoSize = std::max(112.f, layout.Units(layout.target + 2));
  const float photoX = layout.widthMm - layout.margin - photoSize / layout.unitsPerMm;
  const float photoBottom = layout.Units(layout.LowestMm(photoX, layout.widthMm - layout.margin));
  ui::Button* photo = IconButton("Share Button", controls, "IconShare", {1, 0},
                                 {-layout.Units(layout.margin) - photoSize / 2, photoBottom + photoSize / 2}, photoSize);

  // The watermark stays out of the controls, so the photo carries it.
  GameObject* markCanvas = NewCanvas("Watermark Canvas", 2);
  GameObject* waterMark = Element("Watermark", markCanvas, {0, 0}, {24, 20}, {320, 88}, {0, 0});
  auto* mark = waterMark->AddComponent<ui::Image>();
  mark->SetSprite("UI/Watermark");
  mark->preserveAspect = true;
  mark->raycastTarget = false;
  waterMark->SetActive(false);

  // Covers: the empty-slot note, the loading cover, the photo flash -------------------
  GameObject* coverCanvas = NewCanvas("Cover Canvas", 3);
  GameObject* emptyNote = PictureNote("Empty Slot", coverCanvas, "UI/SlotButtonEmpty");
  GameObject* damagedNote = PictureNote("Damaged Slot", coverCanvas, "UI/SlotDamaged");
  // Tobrik says it each time the note shows, over the music; its Ok cuts him short.
  auto* damagedVoice = damagedNote->AddComponent<engine::AudioSource>();
  damagedVoice->clip = engine::AudioClip::Load("Voice/SlotDamaged");
  damagedVoice->holdsMusic = true;
  damagedVoice->playOnAwake = true;

  GameObject* loading = Fill("Loading Panel", coverCanvas);
  loading->AddComponent<ui::Image>()->color = kSkyColour;
  StatusCard(loading, "IconHome", "Loading...");
  loading->SetActive(false);

  GameObject* flash = Fill("Flash", coverCanvas);
  flash->AddComponent<ui::Image>()->color = engine::Color::White();
  auto* flashGroup = flash->AddComponent<engine::CanvasGroup>();
  flashGroup->alpha = 0;
  flashGroup->interactable = false;
  flashGroup->blocksRaycasts = false;

  // Controllers ------------------------------------------------------------------
  GameObject* controller = GameObject::Create("Viewing Controller");
  auto* loader = controller->AddComponent<LoadBuilding>();
  loader->listOfThings = LoadBuilding::DefaultFolders();
  loader->canvasMain = canvasMain;
  loader->canvasShare = canvasShare;
  loader->loadingPanel = loading;
  loader->GO = engine::Resources::FindTemplate("Templates/SpritePart");
  loader->parent = building;
  loader->defaultBG = defaultBG;
  loader->uiPanel = emptyNote;
  loader->damagedPanel = damagedNote;
  loader->WaterMark = waterMark;
  auto* media = controller->AddComponent<MediaManager>();
  media->canvas = flashGroup;
  media->canvas2 = canvasShare;

  // The share sheet stands behind the parental gate, drawn over the controls.
  GameObject* gateCanvas = NewCanvas("Grown-ups Canvas", 4);
  EnsureParentalGate(gateCanvas);
  GameObject* sharePass = Fill("Share Pass", gateCanvas);
  sharePass->SetActive(false);
  sharePass->AddComponent<PGP_check>();
  sharePass->AddComponent<SharePass>()->media = media;
  if (GameObject* icon = photo->Owner()->FindChild("Icon"))
    // Dimmed while the gate lets grown-up steps straight through, as on the settings gear.
    icon->AddComponent<PGP_CheckIcon>()->inactiveColor = {1, 1, 1, 0.45f};

  // Wiring ---------------------------------------------------------------------------
  Ref<LoadBuilding> load(loader);
  Ref<MediaManager> camera(media);
  for (ui::Button* slot : slots)
    slot->onClick.AddListener([load] {
      if (load) load->Load();
    });
  close->onClick.AddListener([load] {
    if (load) load->BackToMain();
  });
  // Sharing leaves the game, so the photo button opens the grown-ups' question first.
  Ref<GameObject> pass(sharePass);
  photo->onClick.AddListener([pass] {
    if (pass) pass->SetActive(true);
  });
  back->onClick.AddListener([] { GoToMainMenu(); });
}

}  // namespace game

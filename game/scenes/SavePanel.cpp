#include "game/scenes/SavePanel.h"

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/persistence/SaveBuilding.h"
#include "game/persistence/SlotPicture.h"
#include "game/persistence/SlotStore.h"
#include "game/build/FirstPlay.h"
#include "game/scenes/BuildTutorial.h"
#include "game/scenes/ScreenLayout.h"
#include "game/scenes/UiKit.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
namespace ui = engine::ui;
using namespace uikit;

// The slot pictures are 4:3; at this size each is an easy target for a small finger.
constexpr Vector2 kSlotSize{184, 138};
constexpr float kSlotGap = 22;

struct Slot {
  Ref<ui::Toggle> toggle;
  SlotFace face;
};

Slot SlotToggle(const std::string& name, int number, GameObject* row, Vector2 at, ui::ToggleGroup* group) {
  GameObject* o = Element(name, row, {0.5f, 0.5f}, at, kSlotSize);
  // A sunny glow around the chosen slot, drawn behind its picture.
  GameObject* ring = Fill("On", o, -9);
  auto* glow = ring->AddComponent<ui::Image>();
  glow->color = kSun;
  glow->cornerRadius = 30;
  glow->raycastTarget = false;
  // The slot object itself only catches the touch; its picture is drawn over the glow.
  o->AddComponent<ui::Image>()->color = engine::Color::Clear();
  const SlotFace face = MakeSlotFace(o, number, 44);
  auto* toggle = o->AddComponent<ui::Toggle>();
  toggle->graphic = glow;
  toggle->SetGroup(group);
  toggle->SetIsOnWithoutNotify(number == 1);
  return {toggle, face};
}

using uikit::OnClick;

}  // namespace

GameObject* BuildSavePanel(GameObject* canvas, ui::Button* saveButton) {
  // The saver sits on its own object that is never hidden, so closing a panel
  // never stops a save half-way.
  GameObject* controller = Fill("Save Controller", canvas);
  auto* saver = controller->AddComponent<SaveBuilding>();
  saver->parent = engine::World::Current().FindWithTag(kBuildingTag);

  // The panel: slots in a row, save and close.
  // On every screen the card's buttons are a child's size: the card grows (within the
  // screen) and, where that is not enough, its buttons grow inside it.
  ScreenLayout layout = ScreenLayout::ForCanvas(canvas);
  // Upright, the slots stand two by two in a taller card.
  const bool upright = layout.IsUpright();
  Vector2 cardSize = upright ? Vector2{480, 600} : Vector2{900, 430};
  // In the first play no banner shows, and Tobrik's bubble takes the top of the screen:
  // the cards leave it to him, so his words never cover what the child taps next; but
  // never so much of it that the slots shrink below a child's size.
  if (!TutorialDone()) {
    layout.cardsClearTheBanner = false;
    const float cardMm = cardSize.y * (layout.target + 0.5f) / kSlotSize.y;
    layout.cardsKeepTopMm = std::clamp(layout.heightMm - 2 * layout.margin - cardMm, 0.f, TobrikStripMm(layout));
  }
  float scale = layout.CardScale(cardSize, 72, layout.target);
  float button = std::max(72.f, layout.Units(layout.target + 0.5f) / scale);
  const float count = static_cast<float>(std::size(kSaveSlotNames));
  const float columns = upright ? 2.f : count;
  const float rows = std::ceil(count / columns);
  const float rowWidth = columns * kSlotSize.x + (columns - 1) * kSlotGap;
  // On a short screen the card is small and its buttons grow inside it, up to the slots:
  // there the tick stands at the right end of the slots' row, under the close button.
  const float slotsBottom = cardSize.y / 2 + 6 - kSlotSize.y / 2;
  const bool tickBeside = !upright && 20 + std::max(88.f, button) + layout.Units(layout.gap) / scale > slotsBottom;
  if (tickBeside) {
    cardSize.x = 40 + rowWidth + 40 + std::max(88.f, button) + 20;
    scale = layout.CardScale(cardSize, 72, layout.target);
    button = std::max(72.f, layout.Units(layout.target + 0.5f) / scale);
  }
  const float confirmSize = std::max(88.f, button);
  // The slots' row and the heading over it stand left of the tick's column beside them.
  const float rowX = tickBeside ? 40 + rowWidth / 2 - cardSize.x / 2 : 0;
  GameObject* card = VeiledCard("Save Panel", canvas, cardSize, layout.CardShift(), 34);
  GameObject* savePanel = card->Parent();
  card->localScale = {scale, scale, 1};
  Icon(Element("Heading", card, {0.5f, 1}, {rowX, -52}, {76, 76}), "IconSave", 0);
  ui::Button* close = IconButton("Close Button", card, "IconClose", {1, 1}, {-14 - button / 2, -14 - button / 2}, button);

  GameObject* row = Element("Slots", card, {0.5f, 0.5f}, {rowX, upright ? 12.f : 6.f},
                            {tickBeside ? rowWidth : cardSize.x, rows * kSlotSize.y + (rows - 1) * kSlotGap});
  auto* group = row->AddComponent<ui::ToggleGroup>();
  group->allowSwitchOff = false;
  std::vector<Slot> slots;
  for (size_t i = 0; i < std::size(kSaveSlotNames); ++i) {
    const float column = std::fmod(static_cast<float>(i), columns), line = std::floor(static_cast<float>(i) / columns);
    const Vector2 at{(column - (columns - 1) / 2.f) * (kSlotSize.x + kSlotGap),
                     ((rows - 1) / 2.f - line) * (kSlotSize.y + kSlotGap)};
    slots.push_back(SlotToggle(kSaveSlotNames[i], static_cast<int>(i) + 1, row, at, group));
  }
  ui::Button* confirm =
      tickBeside ? IconButton("Save Confirm", card, "IconOk", {1, 0}, {-20 - confirmSize / 2, 20 + confirmSize / 2}, confirmSize)
                 : IconButton("Save Confirm", card, "IconOk", {0.5f, 0}, {0, 20 + confirmSize / 2}, confirmSize);

  // The message card: the empty building, the overwrite question or the failed save, each
  // a picture first; the words beside it are for the grown-ups.
  // Upright, the picture stands over the words in a taller card.
  const Vector2 infoSize = upright ? Vector2{440, 640} : Vector2{760, 420};
  GameObject* infoCard = VeiledCard("Info", savePanel, infoSize, layout.CardShift());
  GameObject* info = infoCard->Parent();
  const float infoScale = layout.CardScale(infoSize, 84, layout.target);
  infoCard->localScale = {infoScale, infoScale, 1};
  const float answer = std::max(84.f, layout.Units(layout.target + 0.5f) / infoScale);
  // The picture fills what the answers leave; the words stand beside it (upright: under it).
  const float shown = upright ? 270.f : 420 - 36 - 24 - (20 + answer);
  auto* infoPicture = Element("Picture", infoCard, upright ? Vector2{0.5f, 1} : Vector2{0, 1},
                              upright ? Vector2{0, -36} : Vector2{40, -36}, {shown * 4 / 3, shown},
                              upright ? Vector2{0.5f, 1} : Vector2{0, 1})
                          ->AddComponent<ui::Image>();
  infoPicture->preserveAspect = true;
  infoPicture->raycastTarget = false;
  GameObject* textArea =
      upright ? Element("Message", infoCard, {0.5f, 1}, {0, -36 - shown - 16}, {380, 110}, {0.5f, 1})
              : Element("Message", infoCard, {1, 1}, {-36, -36}, {680 - shown * 4 / 3 - 24, shown}, {1, 1});
  ui::Text* infoText = Label("Text", textArea, "", 24, {kInk.r, kInk.g, kInk.b, 0.75f});
  infoText->wrap = true;
  // The answers sit in a row that centres whichever of them is shown.
  GameObject* answers = Element("Answers", infoCard, {0.5f, 0}, {0, 20 + answer / 2}, {400, answer});
  auto* answerRow = answers->AddComponent<ui::HorizontalLayoutGroup>();
  answerRow->childAlignment = engine::ui::TextAnchor::MiddleCenter;
  answerRow->spacing = 2 * layout.Units(2 * layout.gap) / infoScale;
  ui::Button* overwrite = IconButton("Overwrite Button", answers, "IconOk", {0.5f, 0.5f}, {0, 0}, answer);
  ui::Button* cancel = IconButton("Cancel Button", answers, "IconClose", {0.5f, 0.5f}, {0, 0}, answer);
  info->SetActive(false);
  savePanel->SetActive(false);

  // Tobrik's voice for the messages.
  auto* voice = controller->AddComponent<engine::AudioSource>();
  voice->playOnAwake = false;
  voice->outputGroup = engine::AudioGroup::SFX;
  voice->holdsMusic = true;

  // The saving card covers everything, so nothing is touched while the file is written.
  GameObject* savingPanel = Veiled("Saving Panel", canvas);
  StatusCard(savingPanel, "IconSave", "Saving...");
  savingPanel->SetActive(false);

  saver->savePanel = savePanel;
  saver->savingPanel = savingPanel;
  saver->info = info;
  saver->buttonOverwrite = overwrite;
  saver->infoText = infoText;
  saver->infoPicture = infoPicture;
  saver->voice = voice;
  saver->toggleGroup = group;

  // Wiring ---------------------------------------------------------------------------
  const Ref<SaveBuilding> save(saver);
  const Ref<GameObject> panelRef(savePanel), infoRef(info);
  // A slot shows the picture of its house, a free one its "+", a damaged one its house in pieces.
  saver->showSlots = [slots] {
    bool everySlotFull = !slots.empty();
    for (const Slot& slot : slots)
      if (slot.toggle) {
        const auto state = ShowSlot(slot.face, slot.toggle->Owner()->name);
        everySlotFull = everySlotFull && state != SaveBuilding::SlotState::Free;
      }
    return everySlotFull;
  };
  if (saveButton) {
    OnClick(saveButton, [save] {
      if (!save) return;
      const bool everySlotFull = save->OpenPanel();
      // With no free slot Tobrik asks for one to build over; in the first play he is already speaking.
      if (everySlotFull && TutorialDone())
        save->Say(SaveBuilding::kSlotsFullVoice);
    });
  }
  OnClick(confirm, [save] {
    if (save) save->Save();
  });
  OnClick(close, [panelRef] {
    if (panelRef) panelRef->SetActive(false);
  });
  OnClick(overwrite, [save] {
    if (save) save->FileOverwrite();
  });
  OnClick(cancel, [save, infoRef] {
    if (infoRef) infoRef->SetActive(false);
    if (save) save->FileOverwriteClose();
  });
  return savePanel;
}

SaveBuilding::SlotState ShowSlot(const SlotFace& face, const std::string& slotName) {
  // One read of the slot's file serves its state, its picture and the picture's fingerprint.
  const SlotStore::Slot slot = SlotStore::Read(slotName);
  const bool full = slot.state == SlotStore::State::Full;
  ShowSlotPicture(face, full ? SlotPicture::ForSlot(slotName, slot) : nullptr);
  ShowSlotFull(face, full);
  if (slot.state == SlotStore::State::Damaged) ShowSlotDamaged(face);
  return slot.state;
}

}  // namespace game

#include "game/scenes/SceneSound.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/scenes/ScreenLayout.h"
#include "game/scenes/UiKit.h"
#include "game/scenery/VersionHandler.h"
#include "game/shell/SettingsController.h"
#include "game/shell/SoundManager.h"

namespace game {

SettingsController* AddSceneSound() {
  engine::GameObject* sound = engine::GameObject::Create("Sound");
  auto* effects = sound->AddComponent<engine::AudioSource>();
  // This source stays silent until a sound is asked for, unlike the music source below.
  effects->playOnAwake = false;
  effects->outputGroup = engine::AudioGroup::SFX;
  auto* sounds = sound->AddComponent<SoundManager>();
  sounds->src = effects;
  sounds->LoadDefaultClips();
  return sound->AddComponent<SettingsController>();
}

namespace ui = engine::ui;
using engine::GameObject;
using namespace uikit;

GameObject* AddSettingsScreen(GameObject* canvas, SettingsController* settings) {
  GameObject* screen = Fill("Settings", canvas);
  auto* veil = screen->AddComponent<ui::Image>();
  veil->color = {0.2f, 0.16f, 0.25f, 0.45f};
  // Grown-up controls (64 high at the least) reach 9 mm and more; the card
  // stays between the banner's strip and the "ask again" button over it.
  const ScreenLayout layout = ScreenLayout::ForCanvas(canvas);
  const float low = layout.Units(layout.BannerMm().YMax() + layout.gap);
  const float high = layout.Units(layout.margin + layout.grownUp + 1 + layout.gap);
  const float room = layout.Units(layout.heightMm) - low - high;
  const float needed = layout.Units(layout.grownUp + 0.3f) / 64.f;
  // Upright, the sliders are shorter, so the card keeps within a narrow screen's width.
  // On a screen too short for three rows of a grown-up's size (a small phone, a phone's
  // browser), mute and the tick stand at the ends of the two sliders' rows.
  const bool twoRows = !layout.IsUpright() && room < 300 * layout.Units(layout.grownUp) / 64.f;
  const float width = layout.IsUpright() ? 400.f : twoRows ? 590.f : 560.f, height = twoRows ? 184.f : 300.f;
  const float slider = twoRows ? 360.f : width - 200;
  GameObject* card = Element("Card", screen, {0.5f, 0.5f}, {0, 0}, {width, height});
  const float across = layout.Units(layout.widthMm - 2 * layout.margin) / width;
  const float grow = std::min(across, std::clamp(needed, 1.f, std::max(1.f, room / height)));
  card->localScale = {grow, grow, 1};
  RectOf(card)->anchoredPosition = {0, (low - high) / 2};
  Panel(card, kCream, 30);
  const float firstRow = twoRows ? -50.f : -72.f, secondRow = twoRows ? -130.f : -160.f;
  const float iconX = twoRows ? 50.f : 70.f, sliderX = twoRows ? 100.f : 120.f;
  Icon(Element("Music Icon", card, {0, 1}, {iconX, firstRow}, {64, 64}), "IconMusic", 0);
  settings->music = uikit::Slider("Music Slider", card, {0, 1}, {sliderX + slider / 2, firstRow}, {slider, 64},
                                  SettingsController::kSilenceDb, 0, 0);
  Icon(Element("Effects Icon", card, {0, 1}, {iconX, secondRow}, {64, 64}), "IconEffects", 0);
  settings->sFx = uikit::Slider("Effects Slider", card, {0, 1}, {sliderX + slider / 2, secondRow}, {slider, 64},
                                SettingsController::kSilenceDb, 0, 0);
  ui::Button* close = nullptr;
  if (twoRows) {
    settings->muteToggle = IconToggle("Mute Toggle", card, "IconMute", {1, 1}, {-62, firstRow}, 64);
    close = IconButton("Close Button", card, "IconOk", {1, 1}, {-62, secondRow}, 64);
  } else {
    settings->muteToggle = IconToggle("Mute Toggle", card, "IconMute", {0.5f, 0}, {-50, 58}, 70);
    close = IconButton("Close Button", card, "IconOk", {0.5f, 0}, {50, 58}, 70);
  }

  engine::Ref<SettingsController> levels(settings);
  engine::Ref<GameObject> self(screen);
  settings->music->onValueChanged.AddListener([levels](float v) {
    if (levels) levels->SetMusicVolume(v);
  });
  settings->sFx->onValueChanged.AddListener([levels](float v) {
    if (levels) levels->SetSfxVolume(v);
  });
  settings->muteToggle->onValueChanged.AddListener([levels](bool) {
    if (levels) levels->MuteVolume();
  });
  close->onClick.AddListener([self] {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSound(1.f);
    if (self) self->SetActive(false);
  });
  // The game's version, small in the card's corner, where a grown-up asked for help finds it.
  // (Two rows leave it the strip under the sliders.)
  GameObject* version = twoRows ? Element("Version", card, {0.5f, 0}, {0, 2}, {160, 20}, {0.5f, 0})
                                : Element("Version", card, {1, 0}, {-16, 10}, {160, 28}, {1, 0});
  ui::Text* versionText = Label("Version Text", version, "", twoRows ? 15 : 18, {0.42f, 0.4f, 0.44f, 1.f});
  versionText->alignment = twoRows ? ui::TextAnchor::LowerCenter : ui::TextAnchor::LowerRight;
  version->AddComponent<VersionHandler>()->versionText = versionText;
  screen->SetActive(false);
  return screen;
}

void AddSceneMusic(const std::string& name) {
  engine::GameObject* music = engine::GameObject::Create("Music");
  auto* loop = music->AddComponent<engine::AudioSource>();
  loop->clip = engine::AudioClip::Load("Music/" + name);
  loop->outputGroup = engine::AudioGroup::Music;
  loop->loop = true;
  loop->playOnAwake = true;
}

}  // namespace game

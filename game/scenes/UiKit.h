// The game's look for interface pieces: soft cream panels, round icon buttons
// and toggles, chunky sliders. Scene assembly builds its screens from these.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Core.h"

namespace engine {
class RectTransform;
class Sprite;
namespace ui {
class Button;
class Image;
class Slider;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace ui
}  // namespace engine

namespace game::uikit {

/// Calls `call` each time `button` is pressed.
template <class Pressable, class Call>
void OnClick(Pressable* button, Call call) {
  button->onClick.AddListener(std::move(call));
}

inline constexpr engine::Color kCream{1.f, 0.973f, 0.925f, 0.97f};
inline constexpr engine::Color kCreamEdge{0.91f, 0.84f, 0.73f, 1.f};
inline constexpr engine::Color kSky{0.36f, 0.72f, 0.96f, 1.f};
inline constexpr engine::Color kSun{1.f, 0.84f, 0.31f, 1.f};
inline constexpr engine::Color kInk{0.33f, 0.27f, 0.36f, 1.f};
inline constexpr engine::Color kShadow{0.25f, 0.2f, 0.3f, 0.18f};
inline constexpr engine::Color kVeil{0.2f, 0.16f, 0.25f, 0.45f};
/// White at no opacity: a picture that is there but not yet shown.
inline constexpr engine::Color kUnseen{1, 1, 1, 0};
/// A corner radius past any element's half size: the element is a disc, or a pill.
inline constexpr float kRound = 999;

/// An element under `parent` with one anchor point, a pivot and a size.
engine::GameObject* Element(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                            engine::Vector2 position, engine::Vector2 size, engine::Vector2 pivot = {0.5f, 0.5f});
/// An element filling its parent, inset on every side.
engine::GameObject* Fill(const std::string& name, engine::GameObject* parent, float inset = 0);
engine::RectTransform* RectOf(engine::GameObject* o);

/// A rounded flat panel with a soft drop shadow.
engine::ui::Image* Panel(engine::GameObject* o, engine::Color color = kCream, float radius = 22);
/// A picture from assets/UI that keeps its shape and ignores touches.
engine::ui::Image* Icon(engine::GameObject* parent, const std::string& picture, float inset = 8);

/// A round button showing an icon.
engine::ui::Button* IconButton(const std::string& name, engine::GameObject* parent, const std::string& picture,
                               engine::Vector2 anchor, engine::Vector2 position, float size = 72);
/// A round toggle showing an icon; a sunny ring shows while it is on.
engine::ui::Toggle* IconToggle(const std::string& name, engine::GameObject* parent, const std::string& picture,
                               engine::Vector2 anchor, engine::Vector2 position, float size = 72,
                               engine::ui::ToggleGroup* group = nullptr);
/// A chunky horizontal slider.
engine::ui::Slider* Slider(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, float min, float max, float value);
/// A soft full-screen veil that keeps touches from what lies under it.
engine::GameObject* Veiled(const std::string& name, engine::GameObject* parent);
/// A veil named `name` with a cream card ("Card") of `size` in its middle, raised by
/// `shift`; returns the card (the veil is its parent).
engine::GameObject* VeiledCard(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                               float shift = 0, float radius = 30);
/// A small card ("Card") in the middle of `cover` that says what the game is busy
/// with: a picture from assets/UI over a word or two for the grown-ups.
engine::GameObject* StatusCard(engine::GameObject* cover, const std::string& picture, const std::string& words);

/// The face of a save slot: its frame, the picture of the house it holds (or a
/// little house until there is one), and its number in a badge.
struct SlotFace {
  engine::Ref<engine::ui::Image> picture;
  engine::Ref<engine::ui::Image> photo;
  engine::Ref<engine::ui::Image> house;
  engine::Ref<engine::ui::Image> badge;
};
SlotFace MakeSlotFace(engine::GameObject* slot, int number, float badgeSize);
/// Shows the slot as holding a building or as free.
void ShowSlotFull(const SlotFace& face, bool full);
/// Shows the slot as damaged: a file is there, but no building can be read from it.
void ShowSlotDamaged(const SlotFace& face);
/// Shows the slot's own picture of its house in the frame's window (none: the little house).
void ShowSlotPicture(const SlotFace& face, std::shared_ptr<engine::Sprite> picture);

engine::ui::Text* Label(const std::string& name, engine::GameObject* parent, const std::string& text, float size,
                        engine::Color color = kInk);

}  // namespace game::uikit

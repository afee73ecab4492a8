/*
 * Plays the short motions that answer what happens to a part. SnapBounce and TurnAway first call
 * Settle, so they start from the part's resting scale, position and angle. PuffAway animates a
 * copy instead, which lets its caller destroy the part at once. Callbacks hold a Ref and test it,
 * because the object may go before its tween ends.
 */
#include "game/manipulation/Feedback.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "game/build/Draggable.h"

namespace game::feedback {

using engine::GameObject;
using engine::Vector3;

void Settle(GameObject* part) {
  if (!part) return;
  GameObject* coloured = Draggable::ColoredChild(part);
  // An ending motion may start the next (a wobble hands on to the ease-off): a few rounds.
  for (int round = 0; round < 4; ++round) {
    int ended = engine::KillTweensOf(part, true);
    if (coloured) ended += engine::KillTweensOf(coloured, true);
    // A round that ended nothing means no motion is left; the cap of four stops a chain that keeps
    // starting tweens.
    if (ended == 0) return;
  }
}

void SnapBounce(GameObject* part) {
  if (!part) return;
  // A bounce takes the size it starts from as the part's own: never a swung one.
  Settle(part);
  engine::PunchScale(part, {0.14f, 0.14f, 0}, kBounceSeconds, 6, 0.5f);
}

void TurnAway(GameObject* part, const GameObject* anchor, float distance) {
  if (!part || !anchor) return;
  Settle(part);
  const Vector3 from = part->Position(), at = anchor->Position();
  engine::Vector2 away{from.x - at.x, from.y - at.y};
  // Dropped dead on the anchor: it goes back up and aside, where parts come from.
  if (away.Length() < 1e-3f) away = {-0.7f, 0.7f};
  // Scaled to length 1, then carried out to `distance` from the anchor: an offset of (1.2, 1.6)
  // becomes (0.6, 0.8), and with distance 4 the part lands at (2.4, 3.2) from it.
  away = away * (1 / away.Length());
  const Vector3 to{at.x + away.x * distance, at.y + away.y * distance, from.z};
  engine::Ref<GameObject> ref(part);
  const float angle = part->localAngle;
  // Shared by the getter and the setter, and must outlive this call.
  auto phase = std::make_shared<float>(0.f);
  engine::TweenFloat([phase] { return *phase; },
                     [ref, phase, angle](float t) {
                       *phase = t;
                       // Two full swings that fade out: at t = 1/8 the sine is 1 and the tilt is
                       // 0.875 of kWobbleDegrees, at t = 1 it is zero.
                       if (ref)
                         ref->localAngle =
                             angle + kWobbleDegrees * std::sin(t * 4 * std::numbers::pi_v<float>) * (1 - t);
                     },
                     1, kWobbleSeconds)
      ->SetTarget(part)
      ->OnComplete([ref, angle, to] {
        if (!ref) return;
        ref->localAngle = angle;
        engine::TweenMove(ref.Get(), to, kEaseBackSeconds)->SetEase(engine::Ease::OutCubic);
      });
}

void PuffAway(const GameObject* part) {
  if (!part) return;
  GameObject* ghost = GameObject::Create("Puff");
  ghost->SetPosition(part->Position());
  for (auto* shown : part->GetComponentsInChildren<engine::SpriteRenderer>()) {
    GameObject* piece = GameObject::Create("Piece", ghost);
    const GameObject* from = shown->Owner();
    piece->SetPosition(from->Position());
    // World angle and scale can serve as local ones because the ghost has been given no turn or
    // scale yet.
    piece->localAngle = from->Angle();
    piece->localScale = from->LossyScale();
    auto* r = piece->AddComponent<engine::SpriteRenderer>();
    r->sprite = shown->sprite;
    r->color = shown->color;
    r->sortingLayer = shown->sortingLayer;
    r->sortingOrder = shown->sortingOrder;
    r->material = shown->material;
  }
  engine::Ref<GameObject> ref(ghost);
  // Swells for the first 30% of the time, then shrinks to nothing; only the end of the shrink
  // destroys the ghost.
  engine::TweenScale(ghost, 1.15f, kPuffSeconds * 0.3f)->OnComplete([ref] {
    if (!ref) return;
    engine::TweenScale(ref.Get(), 0.f, kPuffSeconds * 0.7f)->SetEase(engine::Ease::InBack)->OnComplete([ref] {
      if (ref) GameObject::Destroy(ref.Get());
    });
  });
}

}  // namespace game::feedback

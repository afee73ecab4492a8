// Where a new part lands. Door, window and garden pieces of one kind share a spawn
// point; a new one that would lie over more than a fifth of a part already placed
// moves to the nearest spot inside the arrival area where it covers none that much.
//
//   Landing::Ground ground;                                    // kept by the spawner
//   part->SetPosition(part->Position() + ground.FreeOffset(*area, *part, arrival, keepClear));
//   ground.Landed(*part);
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Rect.h"

namespace game::Landing {

/// The most of a placed part's box a new part may cover where it lands.
inline constexpr float kMostCovered = 0.2f;

/// The world box around every active sprite of `part` and its children (empty without one).
engine::Rect WorldBox(const engine::GameObject& part);

/// How far to move a part whose box is `box` so that it covers at most a fifth of each
/// placed box, stays whole inside `arrival` (when that is given) and clear of every
/// `keepClear` box: zero when it is free where it is, else the nearest such move; where
/// there is none, the move that covers the placed parts least.
engine::Vector2 FreeOffset(const engine::Rect& box, const std::vector<engine::Rect>& placed,
                           const engine::Rect& arrival, const std::vector<engine::Rect>& keepClear = {});

/// The spots a part with box `box` may land on (half its size apart over the arrival
/// area, clear of the kept-clear boxes), each with the most it covers of any placed box
/// it was told of. Told of each placed part once, it answers a landing by looking at
/// its own spots only, however many parts stand there.
class Spots {
 public:
  Spots(const engine::Rect& box, const engine::Rect& arrival, const std::vector<engine::Rect>& keepClear);

  /// Whether these are the spots of that part in that arrival area.
  bool For(const engine::Rect& box, const engine::Rect& arrival, const std::vector<engine::Rect>& keepClear) const;
  /// A part placed with box `placed`.
  void Add(const engine::Rect& placed);
  /// Forgets every placed part.
  void Clear();
  /// The move `FreeOffset` gives for the parts told of so far.
  engine::Vector2 FreeOffset() const;

 private:
  struct Line {
    float move;      // of the part, to this column or row
    float min, max;  // the spots' edges there
  };
  engine::Vector2 Move(uint32_t at) const;
  /// The lines [first, end) whose spots share some length with [from, to).
  static std::pair<size_t, size_t> Overlapping(const std::vector<Line>& lines, float perStep, float from, float to);

  engine::Rect box_, arrival_, reach_;
  std::vector<engine::Rect> keepClear_;
  std::vector<Line> columns_, rows_;
  float perStepX_ = 0, perStepY_ = 0;  // lines per unit
  std::vector<float> covered_;     // column-major over the grid: the most each spot covers of one placed box
  std::vector<uint32_t> spots_;    // the grid's places that are spots (not kept clear), in the grid's order
  std::vector<uint32_t> nearest_;  // the same, nearest first; as near, in the grid's order
  std::vector<float> heights_;     // scratch: the rows' overlaps with a part being added
  size_t free_ = 0;                // spots covering no placed box too much
  float coveredHere_ = 0;          // where it spawns, of every placed box
  float coveredHereNear_ = 0;      // where it spawns, of the boxes within reach of its spots
};

/// The parts standing in one building area, kept between landings so that a landing
/// measures the area once a frame, not once a spawn: the parts are measured again at
/// the first landing of a frame (or when the area has gained a part by another way),
/// and a part that lands is told of as it does. Within one frame a part moved or
/// erased by other means is seen from the next frame's first landing.
class Ground {
 public:
  /// How far `part`, just made in `area` where it spawns, moves to land (see `FreeOffset`).
  /// The parts of the area still popping in end their pop first, measured at their own size.
  engine::Vector2 FreeOffset(engine::GameObject& area, const engine::GameObject& part, const engine::Rect& arrival,
                             const std::vector<engine::Rect>& keepClear);
  /// `part` stands where it landed now.
  void Landed(engine::GameObject& part);

 private:
  struct Placed {
    engine::ObjectId part;
    engine::Rect box;
  };
  struct Known {
    Spots spots;
    uint64_t generation;
    size_t told;  // how many of `placed_` the spots were told of
    uint64_t used;
  };
  static constexpr size_t kMostKnown = 64;

  void Measure(engine::GameObject& area, const engine::GameObject& newPart);
  void MeasureLandedAgain();
  Spots& SpotsFor(const engine::Rect& box, const engine::Rect& arrival, const std::vector<engine::Rect>& keepClear);

  engine::Ref<engine::GameObject> area_;
  int64_t frame_ = -1;
  size_t children_ = 0;  // the area's children when last looked at
  std::vector<Placed> placed_;
  uint64_t generation_ = 0;  // grows whenever a part of `placed_` moved or went
  engine::Ref<engine::GameObject> lastLanded_;  // since the frame's first landing
  std::vector<Known> known_;
  uint64_t uses_ = 0;
};

}  // namespace game::Landing

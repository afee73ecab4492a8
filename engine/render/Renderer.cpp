/*
 * Draws the current world's active renderers from bottom to top. DrawWorld pairs each with a sort
 * key, sorts the pairs, then calls Draw in that order; the list is rebuilt on every call. DrawQuad
 * turns a local rectangle into two textured triangles in screen pixels.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

bool Renderer::DrawsBefore(const SortKey& a, const SortKey& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.order != b.order) return a.order < b.order;
  if (a.depth != b.depth) return a.depth > b.depth;
  // Sequence differs for every item of one DrawWorld pass, so std::sort, which is not stable,
  // still orders equal layers, orders and depths predictably.
  return a.sequence < b.sequence;
}

Renderer::SortKey Renderer::Key(size_t sequence) const {
  return {sortingLayer, sortingOrder, Owner() ? Owner()->Position().z : 0.f, sequence};
}

void Renderer::DrawWorld(RenderDevice& device, const CameraView& view) {
  if (!World::HasCurrent()) return;
  std::vector<std::pair<SortKey, Renderer*>> items;
  for (Renderer* r : World::Current().FindObjectsOfType<Renderer>())
    if (r->IsActiveAndEnabled()) items.emplace_back(r->Key(items.size()), r);
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return DrawsBefore(a.first, b.first); });
  // The pointers were gathered before the first Draw, so a Draw must not destroy a renderer still
  // waiting.
  for (auto& [key, r] : items) r->Draw(device, view);
}

void DrawQuad(RenderDevice& device, const CameraView& view, const Affine2D& m, const Texture* texture,
              Vector2 localMin, Vector2 localMax, Color color, bool flipX) {
  const Vector2 corners[4] = {{localMin.x, localMax.y}, {localMax.x, localMax.y}, {localMax.x, localMin.y},
                              {localMin.x, localMin.y}};
  const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Flipping mirrors the picture about its pivot, as the collider's shape is.
  const float mirror = flipX ? -1.f : 1.f;
  Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    // With flipX, corners at x -1 and 3 land at 1 and -3 while their uvs stay put.
    const Vector3 s = view.WorldToScreen(m.Apply(Vector3(corners[i].x * mirror, corners[i].y)));
    v[i] = {{s.x, s.y}, color, uvs[i]};
  }
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  device.DrawGeometry(texture, v, kIndices);
}

}  // namespace engine

/*
 * Hooks UI drawing into the running engine and walks the object tree of each root canvas, drawing
 * parents before children. Tint, alpha and saturation go down the recursion by value, so a change
 * reaches only the subtree below it. Zooms and clips live on the shared painter instead, so a node
 * must pop what it pushed before it returns.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

bool installed = false;

void DrawNode(GameObject* o, UiPainter& painter, Color tint, float alpha, float saturation) {
  if (!o->ActiveSelf() || o->IsDestroying()) return;
  for (auto& c : o->Components())
    if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->Enabled())
      alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
  // Returns before the children as well, so a faded-out group costs nothing further down. Nested
  // groups multiply: 0.5 inside 0.5 draws at 0.25, unless the inner one ignores its parents.
  if (alpha <= 0.001f) return;

  auto* rect = o->GetComponent<RectTransform>();
  bool zoomed = false;
  if (auto* s = o->GetComponent<Selectable>(); s && s->Enabled()) {
    // The disabled look wins over the pressed one, and its tint and saturation carry on to the
    // children.
    if (!s->IsInteractable()) {
      tint = tint * s->disabledColor;
      saturation *= s->disabledSaturation;
    } else if (s->IsPressed()) {
      tint = tint * s->pressedColor;
      if (rect && s->pressedScale != 1) {
        // Pushed before the object's own graphics and popped after its children, so the whole
        // control shrinks about one point.
        painter.PushZoom(rect->ScreenCenter(), s->pressedScale);
        zoomed = true;
      }
    }
  }

  const auto* mask = o->GetComponent<Mask>();
  const bool masks = mask && mask->Enabled();
  // Set afresh for this node, because the painter still holds the values of whichever node was
  // drawn last.
  painter.tint = {tint.r, tint.g, tint.b, tint.a * alpha};
  painter.saturation = saturation;
  if (!masks || mask->showMaskGraphic)
    for (auto& c : o->Components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled()) g->Draw(painter);

  // The clip starts after the object's own graphics are drawn, so it limits the children only.
  const bool clips = rect && (masks || ScrollRect::ClipsChildrenOf(o));
  if (clips) painter.PushClip(rect->ScreenRect());
  for (size_t i = 0; i < o->ChildCount(); ++i) DrawNode(o->Child(i), painter, tint, alpha, saturation);
  if (clips) painter.PopClip();
  if (zoomed) painter.PopZoom();
}

}  // namespace

void UiRenderer::EnsureInstalled() {
  // The render system forgets its passes when the engine shuts down, so each
  // engine gets the pass once.
  if (installed || !Engine::Running()) return;
  installed = true;
  RenderSystem::AddOverlayPass(kOverlayOrder, [](RenderDevice& device) { DrawAll(device); });
  // An undrawn frame still lays the canvases out, so what a dump or a script
  // reads of them is the same whether the frame was drawn or not.
  Engine::Current().AddHook(Engine::Phase::Render, [] {
    if (!RenderSystem::FrameDrawn() && World::HasCurrent()) Canvas::ForceUpdateCanvases();
  });
  Engine::Current().AddHook(Engine::Phase::Shutdown, [] {
    installed = false;
    Text::ClearCache();
    FontLibrary::CloseAll();
  });
}

void UiRenderer::DrawAll(RenderDevice& device) {
  if (!World::HasCurrent()) return;
  Canvas::ForceUpdateCanvases();
  for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
    UiPainter painter(&device);
    DrawTree(canvas->Owner(), painter);
  }
  // Leaves no clip behind on the device for whatever draws next.
  device.SetClip(std::nullopt);
  Text::TrimCache();
}

void UiRenderer::DrawTree(GameObject* root, UiPainter& painter) {
  if (root) DrawNode(root, painter, Color::White(), 1.f, 1.f);
}

}  // namespace engine::ui

/*
 * Turns the touches of a frame into handler calls, and keeps one Pointer per finger between frames
 * to link a press with its later drag or release. The engine's BeginFrame hook calls Process on
 * the current system, which updates layouts, raycasts each touch and steps that finger's state.
 * Raycasts walk the canvas trees in draw order and reverse the result; the handler is then sought
 * from the hit object upwards. Controls are held as Ref and looked up again before each call,
 * since a handler may destroy them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {
namespace {

Ref<EventSystem> current;
// The engine that already has the hooks, so enabling another system adds no second pair. Shutdown
// clears it, letting a later engine be hooked even at the same address.
Engine* hookedEngine = nullptr;

void InstallHook() {
  if (!Engine::Running() || hookedEngine == &Engine::Current()) return;
  Engine& engine = Engine::Current();
  hookedEngine = &engine;
  engine.AddHook(Engine::Phase::BeginFrame, [] {
    if (EventSystem* es = EventSystem::Current()) es->Process();
  });
  engine.AddHook(Engine::Phase::Shutdown, [] {
    hookedEngine = nullptr;
    current.Reset();
  });
}

// Adds hits parent first, so later entries are drawn on top. `blocks` is passed by value: a
// group's change reaches its own subtree but not its siblings.
void CollectHits(GameObject* o, Vector2 p, bool blocks, std::vector<GameObject*>& hits) {
  if (!o->ActiveSelf() || o->IsDestroying()) return;
  for (auto& c : o->Components())
    if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->Enabled())
      blocks = g->ignoreParentGroups ? g->blocksRaycasts : (blocks && g->blocksRaycasts);
  auto* rect = o->GetComponent<RectTransform>();
  if (blocks && rect)
    for (auto& c : o->Components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled() && g->raycastTarget && rect->Contains(p)) {
        hits.push_back(o);
        break;
      }
  const auto* mask = o->GetComponent<Mask>();
  // Clipping cuts off the children only; the object itself was tested above. Without a clip,
  // children are searched even when the point lies outside this rect, as they may stick out of it.
  if (rect && ((mask && mask->Enabled()) || ScrollRect::ClipsChildrenOf(o)) && !rect->Contains(p)) return;
  for (size_t i = 0; i < o->ChildCount(); ++i) CollectHits(o->Child(i), p, blocks, hits);
}

Component* FindHandler(GameObject* hit, bool drag) {
  for (GameObject* o = hit; o; o = o->Parent())
    for (auto& c : o->Components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (h && c->IsActiveAndEnabled() && (drag ? h->HandlesDrag() : h->HandlesPress())) return c.get();
    }
  return nullptr;
}

PointerHandler* AsHandler(const Ref<Component>& ref) { return dynamic_cast<PointerHandler*>(ref.Get()); }

}  // namespace

EventSystem* EventSystem::Current() { return current.Get(); }

void EventSystem::EnsureExists() {
  if (!World::HasCurrent() || Current()) return;
  if (World::Current().FindObjectOfType<EventSystem>()) return;
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

void EventSystem::OnEnable() {
  current = this;
  InstallHook();
}

void EventSystem::OnDisable() {
  // Another system may have become current since, and must stay so.
  if (current.Get() == this) current.Reset();
  pointers_.clear();
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 p) {
  std::vector<GameObject*> hits;
  for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) CollectHits(canvas->Owner(), p, true, hits);
  std::reverse(hits.begin(), hits.end());
  return hits;
}

GameObject* EventSystem::Raycast(Vector2 p) {
  auto hits = RaycastAll(p);
  return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
  const auto& touches = Input::Touches();
  const Touch* touch = nullptr;
  for (const Touch& t : touches)
    if (fingerId < 0 || t.fingerId == fingerId) {
      touch = &t;
      break;
    }
  // A named finger that is not touching is over nothing; only a negative id falls back to the
  // mouse.
  if (!touch) return fingerId < 0 && Raycast(Input::MousePosition()) != nullptr;
  // A finger that slid off a button into the world still counts as over the UI. On Began the
  // stored entry may not belong to this touch yet, so the raycast decides.
  if (auto it = pointers_.find(touch->fingerId);
      it != pointers_.end() && it->second.beganOverUi && touch->phase != TouchPhase::Began)
    return true;
  return Raycast(touch->position) != nullptr;
}

void EventSystem::Process() {
  // Must come before the raycasts, so that they test rects as laid out for this frame.
  Canvas::ForceUpdateCanvases();
  // The default 10 becomes 20 pixels at 320 dpi; below 160 dpi it stays 10.
  const float threshold = dragThreshold * std::max(1.f, Screen::dpi / 160.f);
  std::vector<int> seen;
  for (const Touch& t : Input::Touches()) {
    seen.push_back(t.fingerId);
    Pointer& p = pointers_[t.fingerId];
    GameObject* hit = Raycast(t.position);
    PointerEventData e{t.fingerId, t.position, t.deltaPosition, p.pressPosition, hit};
    switch (t.phase) {
      case TouchPhase::Began: {
        p = Pointer{};
        p.down = true;
        p.pressPosition = e.pressPosition = t.position;
        p.beganOverUi = hit != nullptr;
        const bool refused = hit && touchFilter && !touchFilter(hit, t.position);
        Component* press = refused ? nullptr : FindHandler(hit, false);
        p.press = press;
        p.drag = refused ? nullptr : FindHandler(hit, true);
        selected_ = press ? press->Owner() : nullptr;
        if (auto* h = AsHandler(p.press)) h->OnPointerDown(e);
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary: {
        if (!p.down) break;
        if (!p.dragging && p.drag && (t.position - p.pressPosition).Length() >= threshold) {
          p.dragging = true;
          if (auto* h = AsHandler(p.drag)) h->OnBeginDrag(e);
          // The pressed control gets its release but no click, because the emptied ref fails the
          // test at Ended. If one control handles both, the press is kept and a click can still
          // follow the drag.
          if (p.press.Get() != p.drag.Get()) {
            if (auto* h = AsHandler(p.press)) h->OnPointerUp(e);
            p.press.Reset();
          }
        }
        if (p.dragging && t.phase == TouchPhase::Moved)
          if (auto* h = AsHandler(p.drag)) h->OnDrag(e);
        break;
      }
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        if (!p.down) break;
        // Delivers the last movement before the drag ends; a cancelled touch skips it but still
        // gets OnEndDrag.
        if (p.dragging && t.phase == TouchPhase::Ended)
          if (auto* h = AsHandler(p.drag)) h->OnDrag(e);
        if (auto* h = AsHandler(p.press)) {
          h->OnPointerUp(e);
          if (t.phase == TouchPhase::Ended && FindHandler(hit, false) == p.press.Get())
            if (auto* again = AsHandler(p.press)) again->OnPointerClick(e);
        }
        if (p.dragging)
          if (auto* h = AsHandler(p.drag)) h->OnEndDrag(e);
        p.down = false;
        p.dragging = false;
        p.press.Reset();
        p.drag.Reset();
        break;
      }
    }
  }
  // Ended touches were seen this frame, so their entries last until the next Process and
  // beganOverUi still answers during the release frame.
  std::erase_if(pointers_, [&](const auto& entry) {
    return std::find(seen.begin(), seen.end(), entry.first) == seen.end();
  });
}

}  // namespace engine::ui

ZV_REGISTER_COMPONENT(engine::ui::EventSystem)

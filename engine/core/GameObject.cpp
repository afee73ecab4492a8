/*
 * Builds, copies, moves, switches and searches trees of scene objects. Each object owns its
 * children and components, while parent_ is a plain back pointer and a null world_ marks a dormant
 * template. Instantiating runs CopyTree, repoints references inside the copy with RefRemapper,
 * hands the tree to the World and then activates it. World position, angle and scale are worked
 * out from the local values up the parent chain on each call, so no cached result has to be
 * refreshed after a local value changes.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace engine {
namespace {

/// Points handles that targeted the original subtree at the copy instead.
class RefRemapper final : public Reflector {
 public:
  explicit RefRemapper(const std::vector<std::pair<ObjectId, ObjectId>>& pairs) {
    for (auto& [from, to] : pairs) map_[Key(from)] = to;
  }
  // An id that is not in the map is left alone, so a reference to something outside the copied
  // tree keeps its target.
  void RefField(const char*, RefBase& ref, std::string_view) override {
    auto it = map_.find(Key(ref.id));
    if (it != map_.end()) ref.id = it->second;
  }

 private:
  // Index in the high 32 bits, generation in the low ones: index 2 with generation 5 gives
  // 0x200000005.
  static uint64_t Key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
  std::unordered_map<uint64_t, ObjectId> map_;
};

}  // namespace

GameObject::~GameObject() {
  // Children go first so that a component's destructor never sees a half-gone parent.
  children_.clear();
  // Members are destroyed in reverse order of declaration, which would take components_ before
  // children_; the explicit clears turn that round.
  components_.clear();
}

// world_ stays null, which is all that IsTemplate tests. The constructor is private, so
// make_unique cannot reach it.
std::unique_ptr<GameObject> GameObject::NewTemplateObject(std::string name) {
  auto object = std::unique_ptr<GameObject>(new GameObject());
  object->name = std::move(name);
  return object;
}

void GameObject::AdoptTemplateChild(std::unique_ptr<GameObject> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  if (parent && parent->IsTemplate()) {
    auto child = std::unique_ptr<GameObject>(new GameObject());
    child->name = std::move(name);
    child->parent_ = parent;
    parent->children_.push_back(std::move(child));
    return parent->children_.back().get();
  }
  return World::Current().NewObject(std::move(name), parent);
}

std::unique_ptr<GameObject> GameObject::CopyTree(const GameObject& source,
                                                 std::vector<std::pair<ObjectId, ObjectId>>& idMap) {
  auto copy = std::unique_ptr<GameObject>(new GameObject());
  copy->name = source.name;
  copy->tag = source.tag;
  copy->localPosition = source.localPosition;
  copy->localAngle = source.localAngle;
  copy->localScale = source.localScale;
  copy->activeSelf_ = source.activeSelf_;
  // Objects and components go into the same map, so references to either kind can be repointed.
  idMap.emplace_back(source.Id(), copy->Id());
  for (auto& component : source.components_) {
    // Destroyed components, like the children marked destroying_ below, get no copy and therefore
    // no entry in idMap.
    if (component->destroyed_) continue;
    auto clone = component->Clone();
    clone->owner_ = copy.get();
    idMap.emplace_back(component->Id(), clone->Id());
    copy->components_.push_back(std::move(clone));
  }
  for (auto& child : source.children_) {
    if (child->destroying_) continue;
    auto childCopy = CopyTree(*child, idMap);
    childCopy->parent_ = copy.get();
    copy->children_.push_back(std::move(childCopy));
  }
  return copy;
}

GameObject* GameObject::InstantiateImpl(const GameObject& original, GameObject* parent, bool placeInWorld,
                                        Vector3 worldPosition, float worldAngle) {
  std::vector<std::pair<ObjectId, ObjectId>> idMap;
  auto copy = CopyTree(original, idMap);
  // Remapping waits until the whole tree is copied, because a component may refer to an object
  // that is copied after it.
  RefRemapper remap(idMap);
  std::vector<GameObject*> stack{copy.get()};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_) c->Reflect(remap);
    for (auto& child : o->children_) stack.push_back(child.get());
  }
  GameObject* raw = copy.get();
  // Under a template the copy stays dormant: it joins no world, and the return comes before any
  // activation.
  if (parent && parent->IsTemplate()) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(copy));
    return raw;
  }
  World& world = World::Current();
  if (placeInWorld) {
    // Place in world space first, then hang under the parent keeping that place.
    raw->localPosition = worldPosition;
    raw->localAngle = worldAngle;
    world.Adopt(std::move(copy), nullptr);
    if (parent) raw->SetParent(parent, true);
  } else {
    world.Adopt(std::move(copy), parent);
  }
  if (!world.IsBuilding()) world.Activate(raw);
  return raw;
}

GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent) {
  // With placeInWorld false the position and angle are ignored, so the copy keeps the local
  // transform of the original.
  return InstantiateImpl(original, parent, false, {}, 0);
}

GameObject* GameObject::Instantiate(const GameObject& original, Vector3 worldPosition, float worldAngle,
                                    GameObject* parent) {
  return InstantiateImpl(original, parent, true, worldPosition, worldAngle);
}

void GameObject::Destroy(GameObject* object) {
  if (!object || object->destroying_) return;
  if (object->IsTemplate()) {
    Log::Error("Templates are not destroyed: " + object->name);
    return;
  }
  World::Current().QueueDestroy(object);
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // In these states only the flag changes; the World is not asked to activate or deactivate
  // anything.
  if (IsTemplate() || destroying_ || World::Current().IsBuilding()) {
    activeSelf_ = active;
    return;
  }
  World& world = World::Current();
  if (!active) {
    const bool wasActive = ActiveInHierarchy();
    // Deactivate runs while activeSelf_ is still true, and Activate below runs once it is true
    // again, so in both calls the object still counts as active in the hierarchy. Under an
    // inactive ancestor neither is called.
    if (wasActive) world.Deactivate(this);
    activeSelf_ = false;
  } else {
    activeSelf_ = true;
    if (ActiveInHierarchy()) world.Activate(this);
  }
}

GameObject* GameObject::FindChild(std::string_view childName) const {
  for (auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  // Refusing itself and its own descendants as parent keeps the tree free of cycles, which would
  // make the walks up parent_ endless.
  if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(this))) return;
  if (IsTemplate() || (parent && parent->IsTemplate())) {
    Log::Error("Objects are not moved in or out of templates: " + name);
    return;
  }
  // The world values depend on the old parent chain, so they are read before Detach.
  const Affine2D world = WorldMatrix();
  const float worldAngle = Angle();
  const Vector3 worldScale = LossyScale();
  const bool wasActive = ActiveInHierarchy();
  World& w = World::Current();
  auto self = w.Detach(this);
  w.Adopt(std::move(self), parent);
  if (worldPositionStays) {
    const Affine2D parentWorld = parent ? parent->WorldMatrix() : Affine2D{};
    // Undoes the new parent's transform: with the parent at x 10 and scale 2, a world x of 14
    // becomes local (14 - 10) / 2 = 2.
    localPosition = parentWorld.Inverse().Apply({world.tx, world.ty, world.tz});
    const float parentAngle = parent ? parent->Angle() : 0.f;
    localAngle = worldAngle - parentAngle;
    const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
    // A parent axis scaled to 0 would divide by zero; the local scale on that axis becomes 0
    // instead.
    localScale = {parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                  parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                  parentScale.z != 0 ? worldScale.z / parentScale.z : 0};
  }
  if (w.IsBuilding()) return;
  const bool isActive = ActiveInHierarchy();
  // Only a real change of state is passed on, so a move between two active parents causes neither
  // call here.
  if (wasActive && !isActive) {
    w.Deactivate(this);
  } else if (!wasActive && isActive) {
    w.Activate(this);
  }
}

// Gives 0 also when the object is not in the list searched, as with a template that has no parent.
size_t GameObject::SiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : World::Current().Roots();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return i;
  return 0;
}

void GameObject::SetSiblingIndex(size_t index) {
  auto& siblings = parent_ ? parent_->children_ : World::Current().roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
  if (it == siblings.end()) return;
  auto self = std::move(*it);
  siblings.erase(it);
  // The index counts places after the removal: in A, B, C, moving A to 2 leaves B, C and gives B,
  // C, A. Larger values are clamped to the end.
  index = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

// The walk starts at the parent, so an object is not its own descendant, and a null ancestor gives
// false.
bool GameObject::IsDescendantOf(const GameObject* ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

std::string GameObject::Path() const {
  std::string path = name;
  for (const GameObject* o = parent_; o; o = o->parent_) path = o->name + "/" + path;
  return path;
}

Affine2D GameObject::WorldMatrix() const {
  const Affine2D local = LocalMatrix();
  // The local matrix stands on the right because it is applied to a point first, then the
  // parent's.
  return parent_ ? parent_->WorldMatrix() * local : local;
}

Vector3 GameObject::Position() const {
  const Affine2D m = WorldMatrix();
  return {m.tx, m.ty, m.tz};
}

void GameObject::SetPosition(Vector3 worldPosition) {
  localPosition = parent_ ? parent_->WorldMatrix().Inverse().Apply(worldPosition) : worldPosition;
}

// Angles are summed without wrapping: 270 under a parent at 180 gives 450.
float GameObject::Angle() const { return parent_ ? parent_->Angle() + localAngle : localAngle; }

// Scales are multiplied axis by axis and rotation is left out, so for a turned child of an
// unevenly scaled parent the result is only approximate.
Vector3 GameObject::LossyScale() const {
  return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale) : localScale;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  // Templates are tested first, so the World is not consulted for them. The component already has
  // its owner and its place in the list when it wakes.
  if (!IsTemplate() && !World::Current().IsBuilding() && ActiveInHierarchy() && !destroying_)
    World::Current().WakeComponent(raw);
  return raw;
}

}  // namespace engine

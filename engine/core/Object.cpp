/*
 * Hands out ids for live objects from one slot table and turns them back into pointers.
 * Registering takes a freed slot or grows the table, unregistering raises the slot's generation
 * and frees it, and resolving compares generations, so an old id yields null even when its slot
 * has a new owner.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/AppInfo.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct Table {
  // Slot 0 stays empty so that a zero id is null.
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> freeList;
  size_t live = 0;
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

ObjectId ObjectTable::Register(Object* object) {
  Table& t = TheTable();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = object;
  ++t.live;
  // A slot given out as {5, 1} and then freed comes back as {5, 2}, which the old id cannot match.
  return {index, t.slots[index].generation};
}

void ObjectTable::Unregister(ObjectId id) {
  Table& t = TheTable();
  if (id.index == 0 || id.index >= t.slots.size()) return;
  Slot& slot = t.slots[id.index];
  // Stops a repeated Unregister, which would put the slot in the free list twice.
  if (slot.generation != id.generation) return;
  slot.object = nullptr;
  ++slot.generation;  // every old handle to this slot now reads as null
  t.freeList.push_back(id.index);
  --t.live;
}

Object* ObjectTable::Resolve(ObjectId id) {
  Table& t = TheTable();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

size_t ObjectTable::LiveCount() { return TheTable().live; }

void FailNullRef(const char* typeName) {
  Log::Error(std::string("A required reference is missing: ") + typeName);
  std::fprintf(stderr, "%s: use of a missing %s reference\n", AppInfo::Current().id.c_str(), typeName);
  std::abort();
}

}  // namespace engine

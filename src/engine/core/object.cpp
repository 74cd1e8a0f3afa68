#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

// Process-wide so that handles from an earlier runtime stay null in a later one:
// generations only grow.
struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so id 0 is null
  std::vector<std::uint32_t> free;
};

Table& table() {
  static Table t;
  return t;
}

ObjectId pack(std::uint32_t index, std::uint32_t gen) {
  return (static_cast<ObjectId>(gen) << 32) | index;
}

}  // namespace

Object::Object() {
  Table& t = table();
  std::uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[index].object = this;
  id_ = pack(index, t.slots[index].generation);
}

Object::~Object() {
  Table& t = table();
  const auto index = static_cast<std::uint32_t>(id_ & 0xffffffffu);
  Slot& s = t.slots[index];
  s.object = nullptr;
  ++s.generation;
  t.free.push_back(index);
}

Object* findObject(ObjectId id) {
  const auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
  const auto gen = static_cast<std::uint32_t>(id >> 32);
  Table& t = table();
  if (index == 0 || index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[index];
  return s.generation == gen ? s.object : nullptr;
}

}  // namespace engine

#pragma once
// Every entity and component is an Object with a generational id. Handles (Ref<T>) hold
// only the id, so a handle to a destroyed object reads as null instead of dangling.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {

// Packed slot index (low 32 bits) and generation (high 32 bits); 0 is the null id.
using ObjectId = std::uint64_t;
inline constexpr ObjectId kNullId = 0;

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }

 private:
  ObjectId id_;
};

// The live object with this id, or nullptr when it was destroyed or never existed.
Object* findObject(ObjectId id);

// Raised when code reaches through an empty or stale handle. The engine's hook guard
// logs it with the component and entity at fault, and the frame goes on.
class NullReferenceError : public std::runtime_error {
 public:
  explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

// Raised for misuse of the engine that the game should have avoided (bad index, ...).
class EngineError : public std::runtime_error {
 public:
  explicit EngineError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine

// The state of one module: its outstanding objects and factory locks, its class factories and
// where its file lies. Each control module links the framework with hidden symbols, so every
// module (and the container) has its own copy of this state; nothing of it is shared between
// modules loaded into one process.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::com {

class ObjectFactory;

class ModuleState {
 public:
  void object_created() { ++objects_; }
  void object_destroyed() { --objects_; }
  void lock() { ++locks_; }
  void unlock() { --locks_; }
  std::int32_t object_count() const { return objects_; }
  std::int32_t lock_count() const { return locks_; }
  // True when no object and no lock is outstanding.
  bool can_unload() const { return objects_ == 0 && locks_ == 0; }

  void add_factory(ObjectFactory* factory) { factories_.push_back(factory); }
  void remove_factory(ObjectFactory* factory);
  const std::vector<ObjectFactory*>& factories() const { return factories_; }

  // The path of the file that holds this module (empty in a program).
  const std::string& module_path() const;

 private:
  std::atomic<std::int32_t> objects_{0};
  std::atomic<std::int32_t> locks_{0};
  std::vector<ObjectFactory*> factories_;
  mutable std::string module_path_;
};

// This module's state.
ModuleState& this_module();

// Counts one object of this module for as long as it lives; base of every framework object.
class ModuleObjectCount {
 public:
  ModuleObjectCount() { this_module().object_created(); }
  ModuleObjectCount(const ModuleObjectCount&) : ModuleObjectCount() {}
  ModuleObjectCount& operator=(const ModuleObjectCount&) = default;
  ~ModuleObjectCount() { this_module().object_destroyed(); }
};

}  // namespace platform::com

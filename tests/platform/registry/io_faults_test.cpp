// The stores under failing I/O: a scripted sequence of registry calls runs with the Nth write,
// sync, lock or truncate failing (or the disk full), for every N until the sequence runs through
// untouched, the fault once or from then on. Every call must answer what a plain model of the
// registry answers or an I/O error; afterwards the stores, reopened without faults, must pass
// SQLite's integrity check and hold exactly what the calls that succeeded wrote.
//
// One answer stays in doubt by nature: a commit whose log frames were written whole but whose
// sync failed. The call reports the failure, yet a reopening finds the complete transaction in the
// log and keeps it, as it would after a crash. So after a sync fault the reopened store may also
// hold the last such call of each store (unless a later commit wrote over it), applied on top of
// what had succeeded, and nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/registry_stores.h"
#include "tests/platform/registry/faulty_vfs.h"
#include "tests/platform/registry/temp_registry.h"

namespace platform::registry {
namespace {

using testing::FaultKind;
using testing::FaultyVfs;
using testing::numbered;

// Every key of both stores by its full path ("HKCU\Software\App"), with its values by name.
using Tree = std::map<std::string, std::map<std::string, Value>>;

bool same(const Value& a, const Value& b) {
  return a.type == b.type && a.data == b.data;
}

bool same(const Tree& a, const Tree& b) {
  if (a.size() != b.size()) return false;
  for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
    if (left->first != right->first || left->second.size() != right->second.size()) return false;
    for (auto value = left->second.begin(), other = right->second.begin();
         value != left->second.end(); ++value, ++other) {
      if (value->first != other->first || !same(value->second, other->second)) return false;
    }
  }
  return true;
}

// The keys and values of a tree, one line each, for a failure's message.
std::string describe(const Tree& tree) {
  std::string text;
  for (const auto& [key, values] : tree) {
    text += key + "\n";
    for (const auto& [name, value] : values) {
      text += "  \"" + name + "\" " + std::to_string(value.type) + ", " +
              std::to_string(value.data.size()) + " bytes\n";
    }
  }
  return text;
}

const char* prefix_of(Root root) {
  return root == Root::current_user ? "HKCU" : "HKLM";
}

std::string full_path(Root root, const std::string& path) {
  return path.empty() ? prefix_of(root) : std::string(prefix_of(root)) + "\\" + path;
}

// The registry's rules for the calls of the script, on a Tree (names are spelt alike throughout,
// so no folding is needed).
class Model {
 public:
  Model() : tree_{{"HKCU", {}}, {"HKLM", {}}} {}

  const Tree& tree() const { return tree_; }

  LONG create_key(Root root, const std::string& path) {
    for (std::size_t end = path.find('\\');; end = path.find('\\', end + 1)) {
      tree_[full_path(root, path.substr(0, end))];
      if (end == std::string::npos) return ERROR_SUCCESS;
    }
  }

  LONG set_value(Root root, const std::string& path, const std::string& name, DWORD type,
                 std::span<const BYTE> data) {
    const auto key = tree_.find(full_path(root, path));
    if (key == tree_.end()) return ERROR_FILE_NOT_FOUND;
    key->second[name] = Value{type, std::vector<BYTE>(data.begin(), data.end())};
    return ERROR_SUCCESS;
  }

  LONG set_string(Root root, const std::string& path, const std::string& name,
                  const std::string& text) {
    create_key(root, path);
    std::vector<BYTE> data(text.begin(), text.end());
    data.push_back(0);
    return set_value(root, path, name, REG_SZ, data);
  }

  LONG delete_value(Root root, const std::string& path, const std::string& name) {
    const auto key = tree_.find(full_path(root, path));
    if (key == tree_.end() || key->second.erase(name) == 0) return ERROR_FILE_NOT_FOUND;
    return ERROR_SUCCESS;
  }

  LONG delete_key(Root root, const std::string& path) {
    const std::string key = full_path(root, path);
    if (!tree_.contains(key)) return ERROR_FILE_NOT_FOUND;
    const auto next = tree_.upper_bound(key);
    if (next != tree_.end() && next->first.starts_with(key + "\\")) return ERROR_ACCESS_DENIED;
    tree_.erase(key);
    return ERROR_SUCCESS;
  }

  LONG delete_tree(Root root, const std::string& path) {
    const std::string key = full_path(root, path);
    if (!tree_.contains(key)) return ERROR_FILE_NOT_FOUND;
    std::erase_if(tree_, [&](const auto& entry) {
      return entry.first == key || entry.first.starts_with(key + "\\");
    });
    return ERROR_SUCCESS;
  }

  LONG query_value(Root root, const std::string& path, const std::string& name, Value& value) {
    const auto key = tree_.find(full_path(root, path));
    if (key == tree_.end()) return ERROR_FILE_NOT_FOUND;
    const auto found = key->second.find(name);
    if (found == key->second.end()) return ERROR_FILE_NOT_FOUND;
    value = found->second;
    return ERROR_SUCCESS;
  }

 private:
  Tree tree_;
};

std::vector<BYTE> pattern(std::size_t size, int seed) {
  std::vector<BYTE> data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = BYTE(i * 31 + seed + i / 509);
  return data;
}

// One call of the script, made the same way on the registry and on the model. `root` tells the
// store it goes to; `reads` marks a call that changes nothing.
struct Call {
  Root root;
  bool reads;
  std::function<LONG(Registry&, Value&)> on_registry;
  std::function<LONG(Model&, Value&)> on_model;
};

template <typename Operation>
Call writing(Root root, Operation operation) {
  return Call{root, false, [=](Registry& r, Value&) { return operation(r); },
              [=](Model& m, Value&) { return operation(m); }};
}

Call query(Root root, std::string path, std::string name) {
  return Call{root, true,
              [=](Registry& r, Value& value) { return r.query_value(root, path, name, value); },
              [=](Model& m, Value& value) { return m.query_value(root, path, name, value); }};
}

const std::vector<Call>& script() {
  constexpr Root user = Root::current_user, machine = Root::local_machine;
  static const std::vector<Call> calls = {
      writing(user, [](auto& r) { return r.create_key(user, "Software\\App"); }),
      writing(user,
              [](auto& r) {
                return r.set_value(user, "Software\\App", "Name", REG_SZ, pattern(6, 1));
              }),
      writing(machine,
              [](auto& r) { return r.set_string(machine, "Software\\Vendor", "Path", "/opt/v"); }),
      writing(user,
              [](auto& r) {
                return r.set_value(user, "Software\\App", "Blob", REG_BINARY, pattern(9000, 2));
              }),
      query(user, "Software\\App", "Blob"),
      writing(user,
              [](auto& r) {
                return r.set_value(user, "Software\\App", "Name", REG_SZ, pattern(9, 3));
              }),
      writing(user, [](auto& r) { return r.create_key(user, "Software\\App\\Sub\\Leaf"); }),
      writing(user,
              [](auto& r) { return r.set_string(user, "Software\\App\\Sub\\Leaf", "", "leaf"); }),
      writing(user, [](auto& r) { return r.delete_value(user, "Software\\App", "Blob"); }),
      writing(machine,
              [](auto& r) {
                return r.set_value(machine, "Software\\Vendor", "Count", REG_DWORD, pattern(4, 4));
              }),
      writing(user, [](auto& r) { return r.delete_key(user, "Software\\App\\Sub\\Leaf"); }),
      writing(machine,
              [](auto& r) {
                return r.set_string(machine, "Software\\Vendor\\Plugins\\One", "File", "one.so");
              }),
      writing(machine, [](auto& r) { return r.delete_tree(machine, "Software\\Vendor\\Plugins"); }),
      writing(user,
              [](auto& r) {
                return r.set_value(user, "Software\\App", "Big", REG_BINARY, pattern(50000, 5));
              }),
      query(machine, "Software\\Vendor", "Path"),
      query(user, "Software\\App", "Name"),
  };
  return calls;
}

// What the stores hold, read without faults.
LONG read_tree(Registry& registry, Tree& tree) {
  tree.clear();
  std::vector<std::pair<Root, std::string>> pending = {{Root::current_user, ""},
                                                       {Root::local_machine, ""}};
  while (!pending.empty()) {
    const auto [root, path] = pending.back();
    pending.pop_back();
    auto& values = tree[full_path(root, path)];
    std::vector<std::string> names;
    if (LONG r = registry.list_values(root, path, names)) return r;
    for (const std::string& name : names) {
      if (LONG r = registry.query_value(root, path, name, values[name])) return r;
    }
    if (LONG r = registry.list_sub_keys(root, path, names)) return r;
    for (const std::string& name : names) {
      pending.emplace_back(root, path.empty() ? name : path + "\\" + name);
    }
  }
  return ERROR_SUCCESS;
}

// The model after the calls that took effect (`applied`, by place in the script), then the
// calls whose commits a reopening may have found in the log (`recovered`).
Tree replay(const std::set<std::size_t>& applied, const std::vector<std::size_t>& recovered = {}) {
  Model model;
  Value ignored;
  for (std::size_t i : applied) script()[i].on_model(model, ignored);
  for (std::size_t i : recovered) script()[i].on_model(model, ignored);
  return model.tree();
}

struct ScriptRun {
  int faults = 0;  // how many calls of the armed kind failed
  std::set<std::size_t> applied;
  // Per store, the last call whose commit met a sync fault, while no later commit of that store
  // has written over its log frames.
  std::map<Root, std::size_t> last_failed_commit;
};

class IoFaultsTest : public testing::TempRegistry,
                     public ::testing::WithParamInterface<std::pair<FaultKind, bool>> {
 protected:
  StoreLocations locations(const std::string& directory) const {
    StoreLocations where = StoreLocations::in_directory(directory);
    where.busy_timeout = std::chrono::milliseconds(20);
    where.vfs = FaultyVfs::kName;
    return where;
  }

  // Runs the script in a fresh directory with the nth call of the kind failing.
  ScriptRun run_script(const std::string& directory, FaultKind kind, int nth, bool lasting) {
    ScriptRun run;
    Model model;
    {
      // Closing the stores belongs to the run: it writes the log back into the files and cuts the
      // log short, and may meet the fault as well.
      std::optional<Registry> registry(std::in_place, locations(directory));
      vfs_.arm(kind, nth, lasting);
      for (std::size_t i = 0; i < script().size(); ++i) {
        SCOPED_TRACE(numbered("call ", long(i)));
        const Call& call = script()[i];
        const int faults_before = vfs_.failures();
        Value got, expected;
        const LONG answer = call.on_registry(*registry, got);
        if (answer == ERROR_REGISTRY_IO_FAILED && vfs_.failures() > faults_before) {
          if (!call.reads && kind == FaultKind::sync) run.last_failed_commit[call.root] = i;
          continue;
        }
        EXPECT_EQ(answer, call.on_model(model, expected));
        if (answer == ERROR_SUCCESS && !call.reads) run.last_failed_commit.erase(call.root);
        if (answer == ERROR_SUCCESS && call.reads) {
          EXPECT_TRUE(same(got, expected)) << "read back other data";
        }
        run.applied.insert(i);
      }
      registry.reset();
      vfs_.disarm();
      run.faults = vfs_.failures();
    }
    return run;
  }

  // The reopened stores: intact, and holding exactly what the run may have left. They open
  // through the shim, disarmed, only so that their syncs do not wait for the disk.
  void check_stores(const std::string& directory, const ScriptRun& run) {
    Registry registry(locations(directory));
    EXPECT_EQ(registry.stores().user().check_integrity(), ERROR_SUCCESS);
    EXPECT_EQ(registry.stores().machine().check_integrity(), ERROR_SUCCESS);
    Tree stored;
    ASSERT_EQ(read_tree(registry, stored), ERROR_SUCCESS);
    std::vector<std::vector<std::size_t>> recoveries = {{}};
    for (const auto& [store, call] : run.last_failed_commit) {
      const std::size_t count = recoveries.size();
      for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::size_t> with_it = recoveries[i];
        with_it.push_back(call);
        recoveries.push_back(with_it);
      }
    }
    bool matched = false;
    for (const std::vector<std::size_t>& recovered : recoveries) {
      matched = matched || same(stored, replay(run.applied, recovered));
    }
    EXPECT_TRUE(matched) << "the store holds what no run of the calls leaves:\n"
                         << describe(stored) << "where the calls that succeeded leave:\n"
                         << describe(replay(run.applied));
  }

  FaultyVfs vfs_;
};

TEST_P(IoFaultsTest, EveryCallAnswersTrulyAndTheStoreKeepsWhatSucceeded) {
  const auto [kind, lasting] = GetParam();
  int runs_with_a_fault = 0;
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(numbered("failing call ", nth));
    const std::string directory = numbered(this->directory() + "/run", nth);
    const ScriptRun run = run_script(directory, kind, nth, lasting);
    check_stores(directory, run);
    if (::testing::Test::HasFailure()) return;  // the first failing N tells the story
    if (run.faults == 0) break;                 // the script ran through untouched
    ++runs_with_a_fault;
  }
  EXPECT_GT(runs_with_a_fault, 0) << "the script never met the fault";
}

std::string case_name(const ::testing::TestParamInfo<std::pair<FaultKind, bool>>& info) {
  static const char* const kKinds[] = {"Write", "Sync", "Lock", "Truncate", "DiskFull"};
  return std::string(kKinds[int(info.param.first)]) + (info.param.second ? "Lasting" : "Once");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, IoFaultsTest,
    ::testing::Values(std::pair(FaultKind::write, false), std::pair(FaultKind::write, true),
                      std::pair(FaultKind::full, false), std::pair(FaultKind::full, true),
                      std::pair(FaultKind::sync, false), std::pair(FaultKind::sync, true),
                      std::pair(FaultKind::lock, false), std::pair(FaultKind::lock, true),
                      std::pair(FaultKind::truncate, false), std::pair(FaultKind::truncate, true)),
    case_name);

}  // namespace
}  // namespace platform::registry

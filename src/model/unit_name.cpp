#include "model/unit_name.h"

#include <mutex>
#include <unordered_set>

namespace marquill {

namespace {

const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const noexcept {
    return std::hash<std::string_view>{}(name);
  }
};

// Every name ever given, kept for the life of the program: a set's elements stay
// where they are, whatever is added after them.
const std::string* Kept(std::string_view name) {
  if (name.empty()) return &EmptyName();
  static std::mutex guard;
  static std::unordered_set<std::string, NameHash, std::equal_to<>> names;
  const std::lock_guard<std::mutex> lock(guard);
  const auto found = names.find(name);
  if (found != names.end()) return &*found;
  return &*names.emplace(name).first;
}

}  // namespace

UnitName::UnitName() noexcept : name_(&EmptyName()) {}

UnitName::UnitName(std::string_view name) : name_(Kept(name)) {}

}  // namespace marquill

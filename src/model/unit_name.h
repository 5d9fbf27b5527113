#pragma once
// The name of a unit of length or an angle format that a point carries
// ("Meters", "U.S. Survey Feet", "DDD.MMSSssss").  A large survey file holds
// hundreds of thousands of points with two names each, and the longer names do
// not fit in a string's own room: as strings they took a heap block apiece, more
// memory than the file's own bytes.  The few names in use are kept once for the
// whole program; a point holds where its name is kept.  The name reads as a
// const std::string&.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace marquill {

class UnitName {
 public:
  UnitName() noexcept;  // the empty name
  UnitName(std::string_view name);
  UnitName(const std::string& name) : UnitName(std::string_view(name)) {}
  UnitName(const char* name) : UnitName(std::string_view(name)) {}

  const std::string& str() const noexcept { return *name_; }
  operator const std::string&() const noexcept { return *name_; }
  operator std::string_view() const noexcept { return *name_; }

  bool empty() const noexcept { return name_->empty(); }
  std::size_t size() const noexcept { return name_->size(); }
  bool starts_with(std::string_view prefix) const noexcept { return name_->starts_with(prefix); }

  // Names are kept once, so equal names are kept at the same place.
  friend bool operator==(const UnitName& a, const UnitName& b) noexcept {
    return a.name_ == b.name_;
  }
  friend bool operator==(const UnitName& a, std::string_view b) noexcept { return *a.name_ == b; }
  friend bool operator==(const UnitName& a, const std::string& b) noexcept { return *a.name_ == b; }
  friend bool operator==(const UnitName& a, const char* b) noexcept {
    return *a.name_ == std::string_view(b);
  }
  // Messages and files join names into texts.
  friend std::string operator+(const std::string& a, const UnitName& b) { return a + *b.name_; }
  friend std::string operator+(const UnitName& a, const std::string& b) { return *a.name_ + b; }
  friend std::string operator+(const char* a, const UnitName& b) { return a + *b.name_; }
  friend std::string operator+(const UnitName& a, const char* b) { return *a.name_ + b; }
  friend std::ostream& operator<<(std::ostream& out, const UnitName& name) {
    return out << *name.name_;
  }

 private:
  const std::string* name_;
};

}  // namespace marquill

#pragma once
// A text field of a survey point (its name, codes, directions, carried lines).
// A large survey holds a million points with thirteen such texts each, nearly
// all empty or a few characters long.  A standard string takes 32 bytes even
// empty, which made the point list most of what a translation touches; the
// first touch of each page of it costs the kernel more than the reading and
// writing.  This text takes 16 bytes: up to 15 characters stay in it, a longer
// text is kept on the heap.  It reads as a std::string_view and converts to a
// std::string where one is wanted.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace marquill {

class PointText {
 public:
  static constexpr std::size_t npos = std::string::npos;

  PointText() noexcept { ClearInPlace(); }
  PointText(std::string_view text) { Init(text); }
  PointText(const std::string& text) { Init(text); }
  PointText(const char* text) { Init(std::string_view(text)); }
  PointText(const PointText& other) { Init(other.view()); }
  PointText(PointText&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.ClearInPlace();
  }
  ~PointText() { Release(); }

  PointText& operator=(const PointText& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  PointText& operator=(PointText&& other) noexcept {
    if (this != &other) {
      Release();
      std::memcpy(bytes_, other.bytes_, sizeof bytes_);
      other.ClearInPlace();
    }
    return *this;
  }
  PointText& operator=(std::string_view text) { return assign(text); }
  PointText& operator=(const std::string& text) { return assign(text); }
  PointText& operator=(const char* text) { return assign(std::string_view(text)); }
  PointText& operator=(char c) { return assign(std::string_view(&c, 1)); }

  PointText& assign(std::string_view text);
  PointText& append(std::string_view text);
  PointText& operator+=(std::string_view text) { return append(text); }
  PointText& operator+=(const std::string& text) { return append(text); }
  PointText& operator+=(const char* text) { return append(std::string_view(text)); }
  PointText& operator+=(char c) { return append(std::string_view(&c, 1)); }
  void push_back(char c) { append(std::string_view(&c, 1)); }
  void clear() noexcept {
    Release();
    ClearInPlace();
  }

  const char* data() const noexcept { return OnHeap() ? HeapData() : bytes_; }
  // Kept with a NUL after its last character, in place or on the heap.
  const char* c_str() const noexcept { return data(); }
  std::size_t size() const noexcept {
    return OnHeap() ? HeapSize() : kInPlace - static_cast<unsigned char>(bytes_[kInPlace]);
  }
  std::size_t length() const noexcept { return size(); }
  bool empty() const noexcept { return size() == 0; }
  std::string_view view() const noexcept { return {data(), size()}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const noexcept { return view(); }
  explicit operator std::string() const { return str(); }

  char operator[](std::size_t at) const noexcept { return data()[at]; }
  char front() const noexcept { return data()[0]; }
  char back() const noexcept { return data()[size() - 1]; }
  const char* begin() const noexcept { return data(); }
  const char* end() const noexcept { return data() + size(); }

  std::size_t find(std::string_view text, std::size_t from = 0) const noexcept {
    return view().find(text, from);
  }
  std::size_t find(char c, std::size_t from = 0) const noexcept { return view().find(c, from); }
  std::size_t rfind(std::string_view text, std::size_t from = npos) const noexcept {
    return view().rfind(text, from);
  }
  std::size_t rfind(char c, std::size_t from = npos) const noexcept {
    return view().rfind(c, from);
  }
  std::size_t find_first_of(std::string_view set, std::size_t from = 0) const noexcept {
    return view().find_first_of(set, from);
  }
  std::size_t find_first_not_of(std::string_view set, std::size_t from = 0) const noexcept {
    return view().find_first_not_of(set, from);
  }
  std::string substr(std::size_t from = 0, std::size_t count = npos) const {
    return std::string(view().substr(from, count));
  }
  bool starts_with(std::string_view text) const noexcept { return view().starts_with(text); }
  bool starts_with(char c) const noexcept { return view().starts_with(c); }
  bool ends_with(std::string_view text) const noexcept { return view().ends_with(text); }
  bool ends_with(char c) const noexcept { return view().ends_with(c); }
  int compare(std::string_view text) const noexcept { return view().compare(text); }

  // One overload for each kind of text on the other side, so that no comparison
  // has two conversions to choose from.
  friend bool operator==(const PointText& a, const PointText& b) noexcept {
    return a.view() == b.view();
  }
  friend bool operator==(const PointText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const PointText& a, const std::string& b) noexcept {
    return a.view() == std::string_view(b);
  }
  friend bool operator==(const PointText& a, const char* b) noexcept {
    return a.view() == std::string_view(b);
  }
  friend std::strong_ordering operator<=>(const PointText& a, const PointText& b) noexcept {
    return a.view() <=> b.view();
  }
  friend std::strong_ordering operator<=>(const PointText& a, std::string_view b) noexcept {
    return a.view() <=> b;
  }
  friend std::strong_ordering operator<=>(const PointText& a, const std::string& b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::strong_ordering operator<=>(const PointText& a, const char* b) noexcept {
    return a.view() <=> std::string_view(b);
  }

  // Messages and files join texts.
  friend std::string operator+(const PointText& a, std::string_view b) { return Join(a, b); }
  friend std::string operator+(const PointText& a, const std::string& b) { return Join(a, b); }
  friend std::string operator+(const PointText& a, const char* b) { return Join(a, b); }
  friend std::string operator+(const PointText& a, char b) {
    return Join(a, std::string_view(&b, 1));
  }
  friend std::string operator+(const PointText& a, const PointText& b) { return Join(a, b); }
  friend std::string operator+(std::string_view a, const PointText& b) { return Join(a, b); }
  friend std::string operator+(const std::string& a, const PointText& b) { return Join(a, b); }
  friend std::string operator+(std::string&& a, const PointText& b) {
    a.append(b.view());
    return std::move(a);
  }
  friend std::string operator+(const char* a, const PointText& b) { return Join(a, b); }
  friend std::string operator+(char a, const PointText& b) {
    return Join(std::string_view(&a, 1), b);
  }
  friend std::ostream& operator<<(std::ostream& out, const PointText& text) {
    return out << text.view();
  }

 private:
  // In place: the characters, NULs after them, and in the last byte how many
  // more would fit (0 to 15, so a text of 15 ends on that byte as its NUL).
  // On the heap: the block, the length, and kOnHeap in the last byte.
  static constexpr std::size_t kInPlace = 15;
  static constexpr unsigned char kOnHeap = 0x80;

  static std::string Join(std::string_view a, std::string_view b) {
    std::string joined;
    joined.reserve(a.size() + b.size());
    joined.append(a).append(b);
    return joined;
  }

  bool OnHeap() const noexcept { return static_cast<unsigned char>(bytes_[kInPlace]) == kOnHeap; }
  char* HeapData() const noexcept {
    char* block;
    std::memcpy(&block, bytes_, sizeof block);
    return block;
  }
  std::size_t HeapSize() const noexcept {
    std::uint32_t length;
    std::memcpy(&length, bytes_ + sizeof(char*), sizeof length);
    return length;
  }
  void ClearInPlace() noexcept {
    std::memset(bytes_, 0, sizeof bytes_);
    bytes_[kInPlace] = static_cast<char>(kInPlace);
  }
  void Init(std::string_view text);
  void Release() noexcept;

  char bytes_[16];
};

static_assert(sizeof(PointText) == 16);

}  // namespace marquill

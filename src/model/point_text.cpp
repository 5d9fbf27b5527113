#include "model/point_text.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>

namespace marquill {

namespace {

// Room for a text of `length` and its NUL on the heap: doubled as a text grows
// (description lines are added one at a time), so the length alone tells it.
// Each size is a whole block of the allocator less the 8 bytes it keeps in front
// (24, 56, 120...): a description of 17 characters takes a block of 32 bytes,
// not 48.
std::size_t HeapRoom(std::size_t length) {
  return std::max<std::size_t>(24, std::bit_ceil(length + 1 + 8) - 8);
}

char* TakeHeapRoom(std::size_t length) {
  if (length >= std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("a point's text longer than 4 GB");
  }
  void* block = std::malloc(HeapRoom(length));
  if (block == nullptr) throw std::bad_alloc();
  return static_cast<char*>(block);
}

}  // namespace

void PointText::Init(std::string_view text) {
  if (text.size() <= kInPlace) {
    ClearInPlace();
    if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
    bytes_[kInPlace] = static_cast<char>(kInPlace - text.size());
    return;
  }
  char* block = TakeHeapRoom(text.size());
  std::memcpy(block, text.data(), text.size());
  block[text.size()] = '\0';
  const std::uint32_t length = static_cast<std::uint32_t>(text.size());
  std::memcpy(bytes_, &block, sizeof block);
  std::memcpy(bytes_ + sizeof block, &length, sizeof length);
  bytes_[kInPlace] = static_cast<char>(kOnHeap);
}

void PointText::Release() noexcept {
  if (OnHeap()) std::free(HeapData());
}

PointText& PointText::assign(std::string_view text) {
  // The text may be a part of this one.
  if (OnHeap() && text.size() > kInPlace && HeapRoom(text.size()) == HeapRoom(HeapSize())) {
    char* block = HeapData();
    std::memmove(block, text.data(), text.size());
    block[text.size()] = '\0';
    const std::uint32_t length = static_cast<std::uint32_t>(text.size());
    std::memcpy(bytes_ + sizeof block, &length, sizeof length);
    return *this;
  }
  if (!OnHeap() && text.size() <= kInPlace) {
    if (!text.empty()) std::memmove(bytes_, text.data(), text.size());
    std::memset(bytes_ + text.size(), 0, kInPlace - text.size());
    bytes_[kInPlace] = static_cast<char>(kInPlace - text.size());
    return *this;
  }
  PointText made(text);
  *this = std::move(made);
  return *this;
}

PointText& PointText::append(std::string_view text) {
  if (text.empty()) return *this;
  const std::size_t before = size();
  const std::size_t after = before + text.size();
  if (!OnHeap() && after <= kInPlace) {
    std::memcpy(bytes_ + before, text.data(), text.size());
    bytes_[kInPlace] = static_cast<char>(kInPlace - after);
    return *this;
  }
  if (OnHeap() && after + 1 <= HeapRoom(before)) {
    if (after >= std::numeric_limits<std::uint32_t>::max()) {
      throw std::length_error("a point's text longer than 4 GB");
    }
    char* block = HeapData();
    std::memcpy(block + before, text.data(), text.size());
    block[after] = '\0';
    const std::uint32_t length = static_cast<std::uint32_t>(after);
    std::memcpy(bytes_ + sizeof block, &length, sizeof length);
    return *this;
  }
  // Both parts are copied before this text's own room goes, as `text` may be in it.
  char* block = TakeHeapRoom(after);
  std::memcpy(block, data(), before);
  std::memcpy(block + before, text.data(), text.size());
  block[after] = '\0';
  Release();
  const std::uint32_t length = static_cast<std::uint32_t>(after);
  std::memcpy(bytes_, &block, sizeof block);
  std::memcpy(bytes_ + sizeof block, &length, sizeof length);
  bytes_[kInPlace] = static_cast<char>(kOnHeap);
  return *this;
}

}  // namespace marquill

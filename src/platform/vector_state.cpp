#include "platform/vector_state.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>

#include <cstdint>
#endif

namespace marquill::platform {

#if defined(__x86_64__) || defined(__i386__)

namespace {

// AVX in the processor and its registers saved by the system; `vzeroupper` is
// undefined elsewhere.
bool HasAvx() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
  }();
  return has;
}

// XGETBV with ECX = 1 gives the state components in use; bit 2 is the upper
// halves of the YMM registers.  Offered where CPUID leaf 0Dh, sub-leaf 1, sets
// EAX bit 2.
bool CanReadStateInUse() {
  static const bool can = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!HasAvx() || __get_cpuid_max(0, nullptr) < 0xD) return false;
    __cpuid_count(0xD, 1, a, b, c, d);
    return (a & 4u) != 0;
  }();
  return can;
}

}  // namespace

void ClearVectorState() {
  // Written as an instruction, not an intrinsic, so that the file builds without
  // AVX enabled for the compiler, and runs where there is none.
  if (HasAvx()) asm volatile("vzeroupper");
}

std::optional<bool> UpperVectorStateInUse() {
  if (!CanReadStateInUse()) return std::nullopt;
  std::uint32_t low = 0, high = 0;
  asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
  return ((low >> 2) & 1u) != 0;
}

#else

// Other processors have no such transition between two vector encodings.
void ClearVectorState() {}

std::optional<bool> UpperVectorStateInUse() { return std::nullopt; }

#endif

}  // namespace marquill::platform

/*
 * Turns system time into local date fields and keeps the clock in use in one slot.
 */
#include "platform/clock.h"

#include <ctime>

namespace marquill::platform {

namespace {
ServiceSlot<Clock> g_slot;
}

DateTime SystemClock::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

Clock& CurrentClock() {
  static SystemClock system;
  return g_slot.Get(system);
}

Clock* InstallClock(Clock* clock) {
  return g_slot.Install(clock);
}

}  // namespace marquill::platform

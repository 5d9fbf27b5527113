#include "platform/clock.h"

#include <ctime>

namespace marquill::platform {

namespace {
Clock* g_installed = nullptr;
}

DateTime SystemClock::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

Clock& CurrentClock() {
  static SystemClock system;
  return g_installed ? *g_installed : system;
}

Clock* InstallClock(Clock* clock) {
  Clock* previous = g_installed;
  g_installed = clock;
  return previous;
}

}  // namespace marquill::platform

#pragma once
// The current date and time, through one injectable service so that dated
// records and reports can be tested.

#include "platform/service_slot.h"

namespace marquill::platform {

struct DateTime {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;  // local time
};

class SystemClock : public Clock {
 public:
  DateTime Now() override;
};

// Always the time it was given; for tests.
class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime when) : when_(when) {}
  DateTime Now() override { return when_; }
  void Set(DateTime when) { when_ = when; }

 private:
  DateTime when_;
};

// The clock in use; the system clock until another is installed.
Clock& CurrentClock();
// Installs a clock (not owned); returns the one it replaces.  nullptr goes back to
// the system clock.
Clock* InstallClock(Clock* clock);

using ScopedClock = ScopedService<Clock, InstallClock>;

}  // namespace marquill::platform

#pragma once
// The one error record of the program: a procedure that fails on behalf of a
// caller who will report it fills the record and returns a failure value, without
// interrupting anyone; the caller that reports it shows the description and the
// source, then clears it; a caller that passes the failure upward leaves it alone.

#include <string>
#include <string_view>

namespace marquill::platform {

struct ErrorRecord {
  int Number = 0;  // 0: no error
  std::string Description;
  std::string Source;  // module and procedure, joined by "."
};

// The record in use.
ErrorRecord& Err();
void SetError(int number, std::string_view description, std::string_view source);
void ClearError();

}  // namespace marquill::platform

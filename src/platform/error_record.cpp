/*
 * Keeps the record in a function-local static, built at the first call, so code running during
 * static initialisation can use it too.
 */
#include "platform/error_record.h"

namespace marquill::platform {

ErrorRecord& Err() {
  static ErrorRecord record;
  return record;
}

void SetError(int number, std::string_view description, std::string_view source) {
  ErrorRecord& record = Err();
  record.Number = number;
  record.Description = std::string(description);
  record.Source = std::string(source);
}

void ClearError() { Err() = ErrorRecord{}; }

}  // namespace marquill::platform

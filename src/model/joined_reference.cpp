/*
 * Checks the reference each joined file names against what the files before it settled, and builds
 * the one reference for the header. Name() writes into file_ and compares with agreed_,
 * TakePoint() turns a recorded conflict into a refusal, and StartFile() folds file_ into agreed_
 * before the next file begins. Through the first file agreed_ is empty, so nothing there can
 * conflict.
 */
#include "model/joined_reference.h"

#include "platform/numbers.h"
#include "platform/text_case.h"

namespace marquill {

namespace {

// A coordinate system's or zone's code: the text before its first "-" (the
// whole text without one), without blanks, in capitals.
std::string CodeOf(std::string_view text) {
  // Cut first, then trimmed, so the blank before the "-" goes too: " ca83 - North" gives "CA83".
  return platform::ToUpper1252(platform::TrimSpaces(text.substr(0, text.find('-'))));
}

}  // namespace

JoinedReference::JoinedReference(std::string_view units, JoinedUnits joined)
    : defaultUnits_(units), joined_(joined) {
  file_.HorizontalUnits = defaultUnits_;
  file_.VerticalUnits = defaultUnits_;
}

std::string& JoinedReference::FieldOf(CoordinateReference& reference, Field field) {
  switch (field) {
    case kCoordinateSystem:
      return reference.CoordinateSystem;
    case kZone:
      return reference.Zone;
    case kHorizontalDatum:
      return reference.HorizontalDatum;
    case kVerticalDatum:
      break;
  }
  return reference.VerticalDatum;
}

const std::string& JoinedReference::FieldOf(const CoordinateReference& reference, Field field) {
  return FieldOf(const_cast<CoordinateReference&>(reference), field);
}

bool JoinedReference::Differs(Field field, std::string_view before, std::string_view value) {
  if (value.empty() || before.empty() || value == before) return false;
  if (field == kCoordinateSystem || field == kZone) return CodeOf(before) != CodeOf(value);
  return true;
}

bool JoinedReference::Name(Field field, std::string_view value, std::int64_t lineNumber,
                           std::string_view line) {
  FieldOf(file_, field) = value;
  // Only the first conflict is kept; a later line naming the agreed value again does not lift it.
  if (conflictLine_ == 0 && Differs(field, FieldOf(agreed_, field), value)) {
    conflictLine_ = lineNumber;
    conflictText_ = line;
  }
  return conflictLine_ == 0 || !holds_;
}

bool JoinedReference::TakePoint() {
  holds_ = true;
  return conflictLine_ == 0;
}

void JoinedReference::Fold(CoordinateReference& into, const CoordinateReference& file) {
  for (Field field : {kCoordinateSystem, kZone, kHorizontalDatum, kVerticalDatum}) {
    std::string& agreed = FieldOf(into, field);
    // Fills gaps only, so the earliest wording stands, while the units below are overwritten by
    // each fold.
    if (agreed.empty()) agreed = FieldOf(file, field);
  }
  into.HorizontalUnits = file.HorizontalUnits;
  into.VerticalUnits = file.VerticalUnits;
}

void JoinedReference::StartFile() {
  // A later file without points drops its names here, yet under kInForce its units still carry
  // over below.
  if (holds_ || first_) Fold(agreed_, file_);
  first_ = false;
  holds_ = false;
  conflictLine_ = 0;
  conflictText_.clear();
  CoordinateReference next;
  const bool inForce = joined_ == JoinedUnits::kInForce;
  next.HorizontalUnits = inForce ? file_.HorizontalUnits : defaultUnits_;
  next.VerticalUnits = inForce ? file_.VerticalUnits : defaultUnits_;
  file_ = std::move(next);
}

CoordinateReference JoinedReference::Agreed() const {
  if (first_) return file_;
  CoordinateReference agreed = agreed_;
  // Folds into a copy, leaving agreed_ as it was for further reading.
  if (holds_) Fold(agreed, file_);
  return agreed;
}

}  // namespace marquill

#include "model/joined_reference.h"

namespace marquill {

JoinedReference::JoinedReference(std::string_view units) : defaultUnits_(units) {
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

bool JoinedReference::Name(Field field, std::string_view value, std::int64_t lineNumber,
                           std::string_view line) {
  FieldOf(file_, field) = value;
  if (conflictLine_ == 0 && Differs(FieldOf(agreed_, field), value)) {
    conflictLine_ = lineNumber;
    conflictText_ = line;
  }
  return conflictLine_ == 0 || !holds_;
}

bool JoinedReference::HoldsPoint() {
  holds_ = true;
  return conflictLine_ == 0;
}

void JoinedReference::Fold(CoordinateReference& into, const CoordinateReference& file) {
  for (Field field : {kCoordinateSystem, kZone, kHorizontalDatum, kVerticalDatum}) {
    const std::string& value = FieldOf(file, field);
    if (!value.empty()) FieldOf(into, field) = value;
  }
  into.HorizontalUnits = file.HorizontalUnits;
  into.VerticalUnits = file.VerticalUnits;
}

void JoinedReference::StartFile() {
  if (holds_ || first_) Fold(agreed_, file_);
  first_ = false;
  holds_ = false;
  conflictLine_ = 0;
  conflictText_.clear();
  file_ = CoordinateReference{};
  file_.HorizontalUnits = defaultUnits_;
  file_.VerticalUnits = defaultUnits_;
}

CoordinateReference JoinedReference::Agreed() const {
  if (first_) return file_;
  CoordinateReference agreed = agreed_;
  if (holds_) Fold(agreed, file_);
  return agreed;
}

}  // namespace marquill

#pragma once
// Survey files joined one after another, each with its own header: a later
// file's header opens after points were read.  Each file reads with its own
// units and coordinate reference; the translation buffer has one header, so the
// points of several files can only be read together where the files holding
// points name one coordinate system, zone, horizontal and vertical datum.  An
// empty value names none and agrees with every other.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/survey_records.h"

namespace marquill {

class JoinedReference {
 public:
  enum Field { kCoordinateSystem, kZone, kHorizontalDatum, kVerticalDatum };
  static constexpr std::size_t kFields = 4;

  // What the reader tells after the line's number and text when a file names
  // another value than one before it that holds points.
  static constexpr std::string_view kConflict =
      "names another coordinate system, zone or datum than a file joined before it, so the "
      "points of both cannot be read in one coordinate system.";

  // `units`: what a file without a units line reads in.
  explicit JoinedReference(std::string_view units);

  // The reference of the file being read: the reader keeps its units here, and
  // Name() its other values.
  CoordinateReference& File() { return file_; }
  const CoordinateReference& File() const { return file_; }

  // A line of the file being read (its number and text) names `value` for
  // `field`.  False when the line refuses the read: the file holds points and a
  // file before it that held points named another value.  A line that would,
  // in a file that holds no point yet, refuses it when its first point comes.
  bool Name(Field field, std::string_view value, std::int64_t lineNumber, std::string_view line);

  // The file being read holds a point.  False when a line of it named another
  // value than a file before it (Refused() tells which).
  bool HoldsPoint();
  bool HoldsPoints() const { return holds_; }

  // The first line of the file being read that names another value than the
  // files before it: its number (0 when none) and text.
  std::int64_t RefusedLine() const { return conflictLine_; }
  const std::string& RefusedText() const { return conflictText_; }

  // A joined file's header opens: the file read so far counts for the header
  // when it held points (the first file always), and the next one starts with
  // nothing named, in the default units.
  void StartFile();

  // The header's reference: the values the files holding points agree on (the
  // first file counts always), and the units of the last of them.  A single file
  // gives its own reference, its later lines overriding its earlier ones.
  CoordinateReference Agreed() const;

  static std::string& FieldOf(CoordinateReference& reference, Field field);
  static const std::string& FieldOf(const CoordinateReference& reference, Field field);

  // The values the files before the one being read agree on: none while the
  // first file is read.
  const CoordinateReference& Before() const { return agreed_; }

  // Whether a file that names `value` disagrees with `before`, named before it.
  static bool Differs(std::string_view before, std::string_view value) {
    return !value.empty() && !before.empty() && value != before;
  }

 private:
  static void Fold(CoordinateReference& into, const CoordinateReference& file);

  std::string defaultUnits_;
  CoordinateReference agreed_;  // of the files before the one being read
  CoordinateReference file_;
  bool first_ = true;
  bool holds_ = false;
  std::int64_t conflictLine_ = 0;
  std::string conflictText_;
};

}  // namespace marquill

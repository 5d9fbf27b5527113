#pragma once
// Survey files joined one after another, each with its own header: a later
// file's header opens after points were read.  Each file reads with its own
// coordinate reference; the translation buffer has one header, so the points of
// several files can only be read together where the files holding points name
// one coordinate system, zone, horizontal and vertical datum.  An empty value
// names none and agrees with every other.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/survey_records.h"

namespace marquill {

class JoinedReference {
 public:
  enum Field { kCoordinateSystem, kZone, kHorizontalDatum, kVerticalDatum };
  static constexpr std::size_t kFields = 4;

  // What a joined file without a units line of its own reads in.  A summary
  // index file names its units in its header or is in metres; a KOVA or SRV
  // file's units line stands anywhere and holds until another one, so a joined
  // file without one goes on in the units in force.
  enum class JoinedUnits { kDefault, kInForce };

  // What the reader tells after the line's number and text when a file names
  // another value than one before it that holds points.
  static constexpr std::string_view kConflict =
      "names another coordinate system, zone or datum than a file joined before it, so the "
      "points of both cannot be read in one coordinate system.";

  // `units`: what a file without a units line reads in.
  JoinedReference(std::string_view units, JoinedUnits joined);

  // The reference of the file being read: the reader keeps its units here, and
  // Name() its other values.
  CoordinateReference& File() { return file_; }
  const CoordinateReference& File() const { return file_; }

  // A line of the file being read (its number and text) names `value` for
  // `field`.  False when the line refuses the read: the file holds points and a
  // file before it that held points named another value.  A line that would,
  // in a file that holds no point yet, refuses it when its first point comes.
  bool Name(Field field, std::string_view value, std::int64_t lineNumber, std::string_view line);

  // Counts a point of the file being read.  False when a line of the file
  // named another value than a file before it (RefusedLine() tells which).
  bool TakePoint();
  // Whether the file being read holds a point yet.
  bool FileHoldsPoints() const { return holds_; }

  // The first line of the file being read that names another value than the
  // files before it: its number (0 when none) and text.
  std::int64_t RefusedLine() const { return conflictLine_; }
  const std::string& RefusedText() const { return conflictText_; }

  // A joined file's header opens: the file read so far counts for the header
  // when it held points (the first file always), and the next one starts with
  // nothing named.
  void StartFile();

  // The header's reference: the values the files holding points agree on (the
  // first file counts always; where two name one value in other words, as the
  // first named it), and the units of the last of them.  A single file gives
  // its own reference, its later lines overriding its earlier ones.
  CoordinateReference Agreed() const;

  static std::string& FieldOf(CoordinateReference& reference, Field field);
  static const std::string& FieldOf(const CoordinateReference& reference, Field field);

  // The values the files before the one being read agree on: none while the
  // first file is read.
  const CoordinateReference& Before() const { return agreed_; }

  // What holds where a file names `own`: its own value, else `before`, what
  // holds before it.
  static std::string_view InForce(std::string_view own, std::string_view before) {
    return own.empty() ? before : own;
  }
  // The same for `field` of the file being read, after the files before it.
  std::string_view InForce(Field field, std::string_view own) const {
    return InForce(own, FieldOf(agreed_, field));
  }

  // Whether a file that names `value` for `field` disagrees with `before`,
  // named before it.  A coordinate system and a zone are told by their code,
  // the text before the first "-", without blanks and in capitals, as the
  // coordinate-system database is searched: "0401 - California I" and " 0401"
  // name the zone "0401".
  static bool Differs(Field field, std::string_view before, std::string_view value);

 private:
  static void Fold(CoordinateReference& into, const CoordinateReference& file);

  std::string defaultUnits_;
  JoinedUnits joined_;
  CoordinateReference agreed_;  // of the files before the one being read
  CoordinateReference file_;
  bool first_ = true;
  bool holds_ = false;
  std::int64_t conflictLine_ = 0;
  std::string conflictText_;
};

}  // namespace marquill

#pragma once
// What the four console converters share: the job file that hands them their
// paths, reading input records, the number fields of their records, the output
// file, the console and how a run ends.
//
// The converters are programs of their own and use the standard library only.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "converters/work_files.h"

namespace marquill {

// Status a converter ends with.  The launcher sees failure in the exit status as
// well as on the console.
inline constexpr int kConverterSucceeded = 0;
inline constexpr int kConverterFailed = 1;

// Said by every converter whose TRANS.JOB is missing or short.
inline constexpr const char* kJobFileIncomplete = " NO OR INCOMPLETE TRANS.JOB - TRANSLATION INCOMPLETE";
// Said when the output path names the input, or cannot be written.
inline constexpr const char* kInvalidFileName = " INVALID FILE NAME - TRY AGAIN";
// Said when a run needs more memory than it gets.
inline constexpr const char* kNotEnoughMemory = " NOT ENOUGH MEMORY - TRANSLATION INCOMPLETE";

// ---------------------------------------------------------------------------
// Job file

// The two paths of TRANS.JOB, each without its trailing blanks.
struct ConverterJob {
  std::string InputPath;
  std::string OutputPath;
};

// Reads lines 1 and 2 of the job file whole (paths here are long; nothing is cut
// at 72 characters).  Nothing when the file cannot be read or has fewer than two
// lines.
std::optional<ConverterJob> Converter_READ_JobFile(const std::string& path = kJobFileName);

// ---------------------------------------------------------------------------
// Records

// The lines of a text file, split at CR LF, LF or CR; the UTF-8 marks at the
// start of a line (of the file, or where files joined one after another each
// brought their own) are no part of it.  Nothing when the path is blank,
// names anything but a regular file (a folder, a pipe, a device) or cannot be
// read.
std::optional<std::vector<std::string>> Converter_READ_Records(const std::string& path);

// A line as a record of `width` characters: cut after the last column read,
// filled with blanks when shorter.
std::string FixedRecord(std::string_view line, std::size_t width);

// Records of the tagged files are read as 80 columns, as the converters always have.
inline constexpr std::size_t kRecordWidth = 80;

// Columns `first` to `last` of a record, counted from 1 (blank-filled past its end).
std::string Columns(std::string_view record, std::size_t first, std::size_t last);

// Position (from 1) of the last non-blank character; 0 for a blank text.
std::size_t LastNonBlank(std::string_view text);
bool IsBlank(std::string_view text);
// The text up to its last non-blank character (leading blanks kept).
std::string_view UpToLastNonBlank(std::string_view text);

// A station text with every "+" taken out and closed up, blank-filled to its
// length again ("12+50.00" reads as 1250.00).
std::string RemovePlusSigns(std::string_view station);

// ---------------------------------------------------------------------------
// Numbers

// Free-form reading of the first item of a text: blanks before it are skipped and
// it ends at a blank, comma or slash.  The item must be a whole number: sign,
// digits with an optional point, optional exponent with E, e, D or d.  On success
// `target` takes the value; a blank text, a text that starts with a comma or a
// slash, and a text that does not convert leave it as it was.
bool Converter_READ_Number(std::string_view text, double& target);

// The same for a whole number (sign and digits only).
bool Converter_READ_WholeNumber(std::string_view text, int& target);

// The text written behind a tag: rounded to 4 decimals (halves away from zero on
// the value's 15-significant-digit decimal form), no blank, no zero before the
// point ("1000.0000", ".5000", "-.2500"), no minus sign on a value that rounds to
// zero, and 20 asterisks when it needs more than a field of 20 characters.
std::string Converter_FORMAT_Value(double value);

// ---------------------------------------------------------------------------
// Output records

// Records of one output file in the order written.
struct RecordWriter {
  std::vector<std::string> Lines;
  void Write(std::string_view record) { Lines.emplace_back(record); }
};

// The tag (3 characters, copied as they are) followed by the value.
void Converter_WRITE_TagValue(RecordWriter& out, std::string_view tag, double value);

// "ST:" and the station text up to its last non-blank character; nothing for a
// blank text.
void Converter_WRITE_Station(RecordWriter& out, std::string_view station);

// An output file written through a temporary file beside it, so that the target
// changes only when the whole file has been written.  A read-only file, another
// user's file and anything but a regular file are not written.  A link keeps
// pointing at the file it names, which gets the new records and keeps its mode,
// owner and group; but in a folder that others may write and only owners may
// empty (/tmp), a link is followed only when it is the user's own or the folder
// owner's.  Where the file system allows, the temporary file has no name until
// the commit, so a run killed while writing leaves nothing behind.
class ConverterOutputFile {
 public:
  ConverterOutputFile() = default;
  ~ConverterOutputFile();
  ConverterOutputFile(const ConverterOutputFile&) = delete;
  ConverterOutputFile& operator=(const ConverterOutputFile&) = delete;

  // False when the path is blank, names a folder or anything else but a regular
  // file, names a file the user may not write or goes through a link that may
  // not be followed, or its folder cannot take a file.
  bool Open(const std::string& path);
  // Writes the records, each ended by CR LF, and puts the file in place of the
  // target.  Without records the target is left as it was.
  bool Commit(const std::vector<std::string>& records);

 private:
  std::string target_;
  std::string temp_;  // empty while the temporary file has no name
  int fd_ = -1;
};

// ---------------------------------------------------------------------------
// Console

// The console a converter talks to: one line per message, and the one wait for
// the Enter key of CHN2GDM.
class ConverterConsole {
 public:
  virtual ~ConverterConsole() = default;
  virtual void Say(std::string_view line) = 0;
  virtual void WaitForEnter() = 0;
};

// The process's standard output and input.  The wait for Enter ends at the end of
// the input too, so a run without a terminal never hangs.
class StandardConsole : public ConverterConsole {
 public:
  void Say(std::string_view line) override;
  void WaitForEnter() override;
};

// Runs a converter program and gives its exit status.  A run that needs more
// memory than it gets ends with kNotEnoughMemory and failure; its output file,
// never committed, stays as it was.
int Converter_RUN_Program(ConverterConsole& console,
                          const std::function<int(ConverterConsole&)>& program);

// The start of a converter program, before anything else: a write past the
// limit on the size of the process's files (ulimit -f) then fails as on a full
// disk, which the program reports; the limit's signal would end it without a word
// and with an exit status no caller takes for a converter's.
void Converter_START_Program();

// ---------------------------------------------------------------------------
// Files and geometry the programs share

// The file name of a path: the text after its last "/", "\" or ":" (a separator
// in the first or the last position does not count), trailing blanks dropped.
std::string FileNameOfPath(std::string_view path);

// True when both paths name the same file (the same text, or the same existing
// file reached another way).
bool SameFile(const std::string& a, const std::string& b);

// A position of the plane, X from "XC:" and Y from "YC:".
struct PlanePoint {
  double X = 0.0;
  double Y = 0.0;
};

double Distance(PlanePoint a, PlanePoint b);

// Direction from `from` to `to`, clockwise from the +Y axis, in radians.
double Direction(PlanePoint from, PlanePoint to);

// The alignment converters take a coordinate as given when it is above this; the
// groups start theirs far below it.
inline constexpr double kAlignmentPresentAbove = -99999.0;
inline constexpr double kAlignmentNoCoordinate = -10000000.0;

inline bool HasPosition(PlanePoint p) {
  return p.X > kAlignmentPresentAbove && p.Y > kAlignmentPresentAbove;
}

// One point group of a PC/PT alignment: the records from an "AC:" record up to
// the next one.
struct AlignmentGroup {
  std::size_t Line = 0;  // line of the "AC:" record that starts it
  std::string Station = std::string(25, ' ');
  std::string Code = "  ";  // of "SI:"
  double Radius = 0.0;
  PlanePoint Position{kAlignmentNoCoordinate, kAlignmentNoCoordinate};
  bool HasContent = false;  // any record that is not blank
};

// Reads the group whose "AC:" record is line `groupLine` and whose first record is
// records[next], up to the next "AC:" record or the end of the file.  Records the
// group does not interpret go to `other`, 80 characters wide.  `next` and
// `groupLine` move on to the next group; false when the file has ended.
bool Alignment_READ_Group(const std::vector<std::string>& records, std::size_t& next,
                          std::size_t& groupLine, AlignmentGroup& group,
                          const std::function<void(const std::string&)>& other = {});

// "LINE 12 OF RT5.ALI", for console notes that point the user at a record.
std::string LineOfFile(std::size_t line, const std::string& fileName);

// ---------------------------------------------------------------------------
// Points of the two alignment conversions (PI to PC/PT and back)

// A point of the alignment that is neither a curve's PC, PT nor PI.
struct PlainPoint {
  PlanePoint Position;
  std::string Station;  // 25 characters, blank when the group had none
  int Group = 0;        // number of the point group it came from
  bool Written = false;
};

// A record of a point group that the conversion does not interpret, written
// again behind the point of its group.
struct CarriedRecord {
  std::string Record;  // 80 characters
  int Group = 0;
  bool Used = false;
};

// Adds a point behind every point of its group or an earlier one, so the table
// stays in reading order.
void InsertInGroupOrder(std::vector<PlainPoint>& points, PlainPoint point);

// "AC:OS", the given marks (such as "SI:PI"), "YC:", "XC:", the station when it
// is not blank, then the unused carried records of the point's group that reach
// column 4 (each marked used).  The point is marked written.  `carried` is in
// reading order, so ordered by group.
void Alignment_WRITE_Point(RecordWriter& out, PlainPoint& point,
                           std::vector<CarriedRecord>& carried,
                           const std::vector<std::string_view>& marks = {});

// ---------------------------------------------------------------------------
// A whole run of VTX2ARC or ARC2VTX

struct AlignmentJobTexts {
  const char* InputNotFound;   // the input cannot be read
  const char* NoInformation;   // the input ends inside its header
  const char* Success;
  const char* Stop;            // the last line of every run
};

// Converts the records of an alignment into `out`; false when the file held no
// point group.  `fileName` names the input in console notes.
using AlignmentConversion = std::function<bool(const std::vector<std::string>& records,
                                               const std::string& fileName, RecordWriter& out,
                                               ConverterConsole& console)>;

// TRANS.JOB in the current folder, the input, the two paths compared, the output,
// the conversion and the closing lines.  Returns the exit status.
int Converter_RUN_AlignmentJob(ConverterConsole& console, const AlignmentJobTexts& texts,
                               const AlignmentConversion& convert);

}  // namespace marquill

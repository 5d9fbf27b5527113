#include "converters/fla.h"

#include <cmath>
#include <optional>

#include "converters/pi_to_pcpt.h"

namespace marquill {

namespace {

// How many records at the top of a file may show it to be a PI alignment.
constexpr std::size_t kLookAheadRecords = 20;
// Station of the first point when the alignment gives none.
constexpr double kStartingStation = 1000.0;
// Plain points are written when both coordinates are at least this.
constexpr double kPlainPointLeast = -90000.0;
// The PC and the previous point before they are taken, and the previous point
// after each PC (far from every survey, so they never pass for a position).
constexpr double kNotTaken = -1000000.0;
constexpr double kNoPrevious = -100000000.0;

// Length of the arc of radius `radius` from `from` to `to`; nothing when no such
// arc exists (a radius of 0, or a chord longer than the diameter).
std::optional<double> ArcLength(PlanePoint from, PlanePoint to, double radius) {
  const double h = Distance(from, to) * 0.5;
  const double mSquared = radius * radius - h * h;
  if (mSquared < 0.0) return std::nullopt;
  const double centralAngle = 2.0 * std::atan2(h, std::sqrt(mSquared));
  return std::fabs(radius) * centralAngle;
}

class FlaPass {
 public:
  FlaPass(const std::string& alignmentName, double offset, RecordWriter& out, ConverterConsole& console,
          bool noteProblems)
      : alignmentName_(alignmentName), offset_(offset), out_(out), console_(console), noteProblems_(noteProblems) {}

  void Process(const AlignmentGroup& group) {
    stationRead_ = false;
    if (!IsBlank(group.Station)) {
      saved_ = running_;
      double value = 0.0;
      if (Converter_READ_Number(RemovePlusSigns(group.Station), value)) {
        running_ = value + offset_;
        stationRead_ = true;
      } else {
        Note(" STATION AT " + LineOfFile(group.Line, alignmentName_) +
             " IS NOT A NUMBER - MEASURED ALONG THE ALIGNMENT");
      }
    }
    // A station that does not convert is no station: the point is measured as
    // one without, and the stations after it are not short by the curve.
    const bool hasStation = stationRead_;
    if (group.Code == "PC") {
      ProcessPC(group, hasStation);
    } else if (group.Code == "PT") {
      ProcessPT(group, hasStation);
    } else {
      ProcessPlain(group, hasStation);
    }
  }

 private:
  enum class CurveCode { None, PC, PT };

  struct WrittenPoint {
    PlanePoint Position;
    double Station = 0.0;
  };

  void Note(const std::string& text) {
    if (noteProblems_) console_.Say(text);
  }

  void LeaveOut(const AlignmentGroup& group) {
    if (group.HasContent) {
      Note(" POINT GROUP AT " + LineOfFile(group.Line, alignmentName_) + " HAS NO COORDINATES - LEFT OUT");
    }
    // A station given without a position (a station equation, say) applies
    // where the alignment has got to: at the last point written.
    if (stationRead_ && lastWritten_) lastWritten_->Station = running_;
  }

  // Station of a point measured straight from the last point written, or the
  // running station when none has been written.
  double StationFromLastWritten(PlanePoint p) const {
    return lastWritten_ ? lastWritten_->Station + Distance(lastWritten_->Position, p) : running_;
  }

  void WritePoint(double station, PlanePoint p) {
    Converter_WRITE_TagValue(out_, "80=", station);
    Converter_WRITE_TagValue(out_, "37=", p.Y);
    Converter_WRITE_TagValue(out_, "38=", p.X);
    lastWritten_ = WrittenPoint{p, station};
  }

  void ProcessPC(const AlignmentGroup& group, bool hasStation) {
    pc_ = group.Position;
    lastCode_ = CurveCode::PC;
    radius_ = group.Radius;
    if (!HasPosition(group.Position)) {
      LeaveOut(group);
    } else {
      if (!hasStation) {
        running_ = HasPosition(previous_) ? running_ + Distance(previous_, pc_) : StationFromLastWritten(pc_);
      }
      WritePoint(running_, pc_);
      Converter_WRITE_TagValue(out_, "64=", radius_);
    }
    previous_ = PlanePoint{kNoPrevious, kNoPrevious};
  }

  void ProcessPT(const AlignmentGroup& group, bool hasStation) {
    lastCode_ = CurveCode::PT;
    const PlanePoint p = group.Position;
    if (!HasPosition(p)) {
      LeaveOut(group);
      return;
    }
    if (HasPosition(pc_)) {
      if (group.Radius != 0.0) radius_ = group.Radius;
      std::optional<double> arc = ArcLength(pc_, p, radius_);
      if (!arc) {
        Note(" CURVE ENDING AT " + LineOfFile(group.Line, alignmentName_) +
             " CANNOT BE COMPUTED - STATION MEASURED ALONG THE CHORD");
        arc = Distance(pc_, p);
      }
      // A PT's own station stands as given.
      if (!hasStation) running_ += *arc;
    } else {
      Note(" PT AT " + LineOfFile(group.Line, alignmentName_) +
           " HAS NO PC - STATION MEASURED ALONG A STRAIGHT LINE");
      if (!hasStation) running_ = StationFromLastWritten(p);
    }
    previous_ = p;
    WritePoint(running_, p);
  }

  void ProcessPlain(const AlignmentGroup& group, bool hasStation) {
    if (group.Code == "PI") {
      console_.Say(" AN SI:PI WAS FOUND IN YOUR ALIGNMENT FILE WHICH SHOULD NOT");
      console_.Say(" HAPPEN FOR A PC/PT ALIGNMENT.  PRESS ENTER TO CONTINUE.");
      console_.WaitForEnter();
    }
    const PlanePoint p = group.Position;
    if (!(p.X >= kPlainPointLeast && p.Y >= kPlainPointLeast)) {
      LeaveOut(group);
      return;
    }
    if (hasStation) {
      // A plain point's own station does not carry on along the alignment.
      WritePoint(running_, p);
      running_ = saved_;
      return;
    }
    double station = 0.0;
    if (lastCode_ == CurveCode::PT) {
      station = HasPosition(previous_) ? running_ + Distance(previous_, p) : StationFromLastWritten(p);
    } else if (HasPosition(pc_)) {
      // On the curve that began at the last PC.
      std::optional<double> arc = ArcLength(pc_, p, radius_);
      if (!arc) {
        if (radius_ != 0.0) {
          Note(" CURVE TO " + LineOfFile(group.Line, alignmentName_) +
               " CANNOT BE COMPUTED - STATION MEASURED ALONG THE CHORD");
        }
        arc = Distance(pc_, p);
      }
      station = running_ + *arc;
    } else {
      station = StationFromLastWritten(p);
    }
    WritePoint(station, p);
  }

  const std::string& alignmentName_;
  const double offset_;
  RecordWriter& out_;
  ConverterConsole& console_;
  const bool noteProblems_;

  double running_ = kStartingStation;  // station of the last curve point or station read
  double saved_ = kStartingStation;    // running station before the group's own station
  PlanePoint pc_{kNotTaken, kNotTaken};
  PlanePoint previous_{kNotTaken, kNotTaken};  // the last PT
  double radius_ = 0.0;
  CurveCode lastCode_ = CurveCode::None;
  std::optional<WrittenPoint> lastWritten_;
  bool stationRead_ = false;  // the current group's station converted
};

}  // namespace

bool CHN2GDM_IS_PIAlignment(const std::vector<std::string>& records) {
  for (std::size_t i = 0; i < records.size() && i < kLookAheadRecords; ++i) {
    if (FixedRecord(records[i], 5) == "TY:PI") return true;
  }
  return false;
}

std::vector<std::string> CHN2GDM_CONVERT_PIAlignment(const std::vector<std::string>& records,
                                                     const std::string& fileName, ConverterConsole& console,
                                                     StationEquationList& equations, const std::string& aliPath) {
  RecordWriter converted;
  if (PIAlignment_CONVERT_ToPCPT(records, fileName, converted, console, &equations)) {
    console.Say(" SUCCESSFUL PI TO PC/PT ALIGNMENT TRANSFORMATION");
  } else {
    console.Say(" FOUND NO PI INFORMATION - TRANSLATION INCOMPLETE");
  }
  ConverterOutputFile file;
  if (file.Open(aliPath)) file.Commit(converted.Lines);
  return converted.Lines;
}

std::string CHN2GDM_FORM_PassPath(const std::string& outputPath, int pass) {
  const std::string path(UpToLastNonBlank(outputPath));
  const std::size_t nameStart = path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1;
  const std::size_t dot = path.find_last_of('.');
  const std::string number = std::to_string(pass);
  // The dot must belong to the file name and have an extension behind it.
  if (dot == std::string::npos || dot < nameStart || dot + 1 >= path.size()) return path + number;
  return path.substr(0, dot) + number + path.substr(dot);
}

FlaPassResult CHN2GDM_WRITE_FlaPass(const std::vector<std::string>& records, const std::string& inputName,
                                    const std::string& alignmentName, double offset, RecordWriter& out,
                                    ConverterConsole& console, bool noteProblems) {
  out.Write("15=" + inputName);

  // Header records are not written anywhere.
  std::size_t next = 0;
  std::size_t groupLine = 0;
  for (;;) {
    if (next >= records.size()) return FlaPassResult::NoPCPTInformation;
    const std::string record = FixedRecord(records[next++], kRecordWidth);
    const std::string_view r(record);
    if (r.substr(0, 5) == "TY:PI") return FlaPassResult::HeaderHasPI;
    if (LastNonBlank(r) == 5 && r.substr(0, 3) == "AC:" && r.substr(0, 5) != "AC:PR") {
      groupLine = next;
      break;
    }
  }

  FlaPass pass(alignmentName, offset, out, console, noteProblems);
  bool more = true;
  while (more) {
    AlignmentGroup group;
    more = Alignment_READ_Group(records, next, groupLine, group);
    pass.Process(group);
  }
  return FlaPassResult::Written;
}

}  // namespace marquill

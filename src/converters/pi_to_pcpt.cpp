#include "converters/pi_to_pcpt.h"

#include <climits>
#include <cmath>

namespace marquill {

namespace {

// Geometry points that have not been taken yet.
constexpr double kNotTaken = -1000000.0;
// A point counts as lying on a tangent, beyond its tangent point, when going
// round by the tangent point is no more than this longer (file units).
constexpr double kOnTangentTolerance = 0.1;
// Below this cosine of half the deflection the tangents run back on each other
// and no curve fits (the tangent length would exceed 1e9 radii).
constexpr double kLeastHalfDeflectionCosine = 1e-9;

const double kPi = 4.0 * std::atan(1.0);

struct CurveRecord {
  PlanePoint PC;
  PlanePoint PT;
  PlanePoint PI;
  double Radius = 0.0;  // as read, signed
  int Group = 0;        // group of the PI
};

// The vertex waiting for the point ahead of it before its curve can be computed.
struct PendingVertex {
  PlanePoint Position{kNotTaken, kNotTaken};
  double Radius = 0.0;
  int Group = 0;
  std::string Station;
  std::size_t Line = 0;
};

// True when `p` lies on the tangent through `tangentPoint` and `pi`, on the far
// side of the tangent point from the PI.
bool BeyondOnTangent(PlanePoint p, PlanePoint tangentPoint, PlanePoint pi) {
  const double d1 = Distance(p, pi);
  const double d2 = Distance(tangentPoint, pi);
  const double d3 = Distance(p, tangentPoint);
  return std::fabs(d3 - d1 + d2) <= kOnTangentTolerance;
}

class PIToPCPT {
 public:
  PIToPCPT(const std::vector<std::string>& records, const std::string& fileName, RecordWriter& out,
           ConverterConsole& console, StationEquationList* equations)
      : records_(records), fileName_(fileName), out_(out), console_(console), equations_(equations) {}

  bool Run() {
    out_.Write("AC:PR");
    if (!CopyHeader()) return false;
    ReadGroups();
    EndAlignment();
    WriteAlignment();
    return true;
  }

 private:
  bool IsEquationStart(std::string_view record) const {
    return equations_ != nullptr && record.substr(0, 5) == "AC:EQ";
  }

  // Copies the header and stops at the record that starts the first group.
  bool CopyHeader() {
    while (next_ < records_.size()) {
      const std::string record = FixedRecord(records_[next_++], kRecordWidth);
      const std::string_view r(record);
      if (r.substr(0, 5) == "AC:PR") continue;
      if (IsEquationStart(r)) {
        next_ = CHN2GDM_READ_StationEquation(records_, next_, *equations_);
        continue;
      }
      if (IsBlank(r)) continue;
      if (LastNonBlank(r) == 5 && r.substr(0, 3) == "AC:") {
        groupLine_ = next_;
        return true;
      }
      if (r.substr(0, 5) == "TY:PI") continue;
      out_.Write(UpToLastNonBlank(r));
    }
    return false;
  }

  void ReadGroups() {
    int groupBoundaries = 0;  // only ever asked whether the first group is past
    int group = 0;
    bool endOfFile = false;
    while (!endOfFile) {
      ++group;
      std::string station(25, ' ');
      std::string code = "  ";
      double radius = 0.0;
      PlanePoint p{kAlignmentNoCoordinate, kAlignmentNoCoordinate};
      bool hasContent = false;
      const std::size_t line = groupLine_;
      for (;;) {
        bool endedByRecord = false;
        while (next_ < records_.size()) {
          const std::string record = FixedRecord(records_[next_++], kRecordWidth);
          if (IsEquationStart(record)) {
            next_ = CHN2GDM_READ_StationEquation(records_, next_, *equations_);
            continue;
          }
          const std::string_view tag = std::string_view(record).substr(0, 3);
          if (tag == "AC:") {
            groupLine_ = next_;
            endedByRecord = true;
            break;
          }
          if (!IsBlank(record)) hasContent = true;
          if (tag == "ST:") {
            station = Columns(record, 4, 28);
          } else if (tag == "XC:") {
            Converter_READ_Number(Columns(record, 4, 25), p.X);
          } else if (tag == "YC:") {
            Converter_READ_Number(Columns(record, 4, 25), p.Y);
          } else if (tag == "RA:") {
            Converter_READ_Number(Columns(record, 4, 25), radius);
          } else if (tag == "SI:") {
            code = Columns(record, 4, 5);
          } else {
            carried_.push_back(CarriedRecord{record, group, false});
          }
        }
        if (!endedByRecord) endOfFile = true;

        ++groupBoundaries;
        const bool positioned = HasPosition(p);
        // A vertex needs a start point behind it; without one the first
        // positioned group starts the alignment whatever its code.
        if (groupBoundaries > 1 && code == "PI" && positioned && HasPosition(behind_) &&
            (radius != 0.0 || endOfFile)) {
          TakeVertex(p, radius, group, station, line);
          break;
        }
        if (positioned) {
          plains_.push_back(PlainPoint{p, station, group, false});
          if (!HasPosition(behind_)) {
            behind_ = p;
            ++groupBoundaries;
          }
          break;
        }
        if (endOfFile) {
          if (hasContent) {
            console_.Say(" POINT GROUP AT " + LineOfFile(line, fileName_) + " HAS NO COORDINATES - LEFT OUT");
          }
          break;
        }
        // No position: the group goes on into the next one.
        code = "  ";
        radius = 0.0;
        p = PlanePoint{kNotTaken, kNotTaken};
      }
    }
  }

  void TakeVertex(PlanePoint p, double radius, int group, const std::string& station,
                  std::size_t line) {
    if (HasPosition(vertex_.Position)) ComputeCurve(p);
    vertex_ = PendingVertex{p, radius, group, station, line};
  }

  // The curve at the pending vertex, between the point behind it and `ahead`.
  void ComputeCurve(PlanePoint ahead) {
    const PlanePoint pi = vertex_.Position;
    const double a1 = Direction(pi, behind_);
    const double a2 = Direction(pi, ahead);
    double d = vertex_.Radius < 0.0 ? a2 - a1 : a1 - a2;
    if (d < 0.0) d += 2.0 * kPi;
    if (d > kPi) d = 2.0 * kPi - d;
    const double halfDeflection = (kPi - d) / 2.0;
    // A tangent of no length has no direction.
    const bool noTangent = Distance(pi, behind_) == 0.0 || Distance(pi, ahead) == 0.0;
    if (noTangent || std::cos(halfDeflection) < kLeastHalfDeflectionCosine) {
      console_.Say(" NO CURVE FITS THE PI AT " + LineOfFile(vertex_.Line, fileName_) +
                   " - WRITTEN AS A PLAIN POINT");
      InsertInGroupOrder(plains_, PlainPoint{pi, vertex_.Station, vertex_.Group, false});
    } else {
      const double t = std::fabs(vertex_.Radius) * std::sin(halfDeflection) / std::cos(halfDeflection);
      CurveRecord curve;
      curve.PC = PlanePoint{pi.X + t * std::sin(a1), pi.Y + t * std::cos(a1)};
      curve.PT = PlanePoint{pi.X + t * std::sin(a2), pi.Y + t * std::cos(a2)};
      curve.PI = pi;
      curve.Radius = vertex_.Radius;
      curve.Group = vertex_.Group;
      curves_.push_back(curve);
    }
    behind_ = pi;
  }

  // The vertex still pending when the file ends.  Plain points after it end the
  // alignment: the last of them gives its ahead tangent, so its curve is not lost.
  // With none it is the end point, where a radius has no curve to give.
  void EndAlignment() {
    if (!HasPosition(vertex_.Position)) return;
    if (!plains_.empty() && plains_.back().Group > vertex_.Group) {
      ComputeCurve(plains_.back().Position);
      vertex_ = PendingVertex{};
      return;
    }
    if (vertex_.Radius != 0.0) {
      console_.Say(" PI AT " + LineOfFile(vertex_.Line, fileName_) +
                   " ENDS THE ALIGNMENT - NO CURVE FOR ITS RADIUS");
    }
  }

  void WritePoint(PlainPoint& point, const std::vector<std::string_view>& marks = {}) {
    Alignment_WRITE_Point(out_, point, carried_, marks);
  }

  // The points are in group order and the curves follow each other in it, so
  // one walk along the points serves every curve: once a curve's PC is written,
  // every point of its group or an earlier one is.
  void WriteAlignment() {
    std::size_t done = 0;  // points before this one are all written
    const auto pastGroup = [&](std::size_t from, int group) {
      while (from < plains_.size() && plains_[from].Group <= group) ++from;
      return from;
    };
    for (std::size_t i = 0; i < curves_.size(); ++i) {
      const CurveRecord& curve = curves_[i];
      const std::size_t end = pastGroup(done, curve.Group);
      for (std::size_t j = done; j < end; ++j) {
        PlainPoint& point = plains_[j];
        if (!point.Written && BeyondOnTangent(point.Position, curve.PC, curve.PI)) {
          WritePoint(point);
        }
      }
      out_.Write("AC:OS");
      out_.Write("SI:PC");
      out_.Write("PD:PC OF CURVE");
      Converter_WRITE_TagValue(out_, "YC:", curve.PC.Y);
      Converter_WRITE_TagValue(out_, "XC:", curve.PC.X);
      Converter_WRITE_TagValue(out_, "RA:", curve.Radius);
      for (std::size_t j = done; j < end; ++j) {
        if (!plains_[j].Written) WritePoint(plains_[j]);
      }
      done = end;
      const int nextCurveGroup = i + 1 < curves_.size() ? curves_[i + 1].Group : INT_MAX;
      for (std::size_t j = done; j < plains_.size() && plains_[j].Group < nextCurveGroup; ++j) {
        PlainPoint& point = plains_[j];
        if (!point.Written && !BeyondOnTangent(point.Position, curve.PT, curve.PI)) {
          WritePoint(point);
        }
      }
      out_.Write("AC:OS");
      out_.Write("SI:PT");
      out_.Write("PD:PT OF CURVE");
      Converter_WRITE_TagValue(out_, "YC:", curve.PT.Y);
      Converter_WRITE_TagValue(out_, "XC:", curve.PT.X);
    }

    // The points after the last curve carry "SI:PC" with no radius: CHN2GDM
    // stations them by their distance from the point before.
    for (std::size_t j = done; j < plains_.size(); ++j) {
      if (!plains_[j].Written) WritePoint(plains_[j], {"SI:PC", "PD:PC OF CURVE"});
    }
    // A vertex still pending is the end point of the alignment.
    if (HasPosition(vertex_.Position)) {
      out_.Write("AC:OS");
      Converter_WRITE_TagValue(out_, "YC:", vertex_.Position.Y);
      Converter_WRITE_TagValue(out_, "XC:", vertex_.Position.X);
    }
  }

  const std::vector<std::string>& records_;
  const std::string& fileName_;
  RecordWriter& out_;
  ConverterConsole& console_;
  StationEquationList* equations_;

  std::size_t next_ = 0;       // index of the next record to read
  std::size_t groupLine_ = 0;  // line of the "AC:" record that starts the next group

  PlanePoint behind_{kNotTaken, kNotTaken};  // start point, then the vertex behind the pending one
  PendingVertex vertex_;

  std::vector<CurveRecord> curves_;
  std::vector<PlainPoint> plains_;
  std::vector<CarriedRecord> carried_;
};

}  // namespace

bool PIAlignment_CONVERT_ToPCPT(const std::vector<std::string>& records, const std::string& fileName,
                                RecordWriter& out, ConverterConsole& console, StationEquationList* equations) {
  return PIToPCPT(records, fileName, out, console, equations).Run();
}

}  // namespace marquill

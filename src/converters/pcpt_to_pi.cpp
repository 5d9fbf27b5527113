#include "converters/pcpt_to_pi.h"

#include <cmath>

namespace marquill {

namespace {


struct CurveRecord {
  PlanePoint PC;
  PlanePoint PT;
  PlanePoint PI;
  double Radius = 0.0;  // written with the PI
  int PCGroup = 0;
  int PTGroup = 0;
  std::string PTStation;
};

// A "PC" group waiting for its "PT" group.
struct PendingPC {
  PlanePoint Position{kAlignmentNoCoordinate, kAlignmentNoCoordinate};
  double Radius = 0.0;
  int Group = 0;
  std::string Station;
  std::size_t Line = 0;
};

// One point group as read, numbered from 1 in file order.
struct Group : AlignmentGroup {
  int Number = 0;
};

class PCPTToPI {
 public:
  PCPTToPI(const std::vector<std::string>& records, const std::string& fileName, RecordWriter& out,
           ConverterConsole& console)
      : records_(records), fileName_(fileName), out_(out), console_(console) {}

  bool Run() {
    if (!CopyHeader()) return false;
    ReadGroups();
    WriteAlignment();
    return true;
  }

 private:
  bool CopyHeader() {
    while (next_ < records_.size()) {
      const std::string record = FixedRecord(records_[next_++], kRecordWidth);
      const std::string_view r(record);
      if (IsBlank(r)) continue;
      if (LastNonBlank(r) == 5 && r.substr(0, 5) == "AC:PR") {
        out_.Write("AC:PR");
        continue;
      }
      if (LastNonBlank(r) == 5 && r.substr(0, 3) == "AC:") {
        groupLine_ = next_;
        return true;
      }
      if (r.substr(0, 3) == "TY:") continue;
      out_.Write(UpToLastNonBlank(r));
    }
    return false;
  }

  void ReadGroups() {
    int number = 0;
    bool more = true;
    while (more) {
      Group group;
      group.Number = ++number;
      more = Alignment_READ_Group(records_, next_, groupLine_, group, [&](const std::string& record) {
        carried_.push_back(CarriedRecord{record, group.Number, false});
      });
      EndGroup(group);
    }
    // A PC that no PT followed is still a point of the alignment.
    if (HasPosition(pending_.Position)) PendingPCAsPoint("HAS NO PT");
  }

  void EndGroup(const Group& group) {
    if (!HasPosition(group.Position)) {
      if (group.HasContent) {
        console_.Say(" POINT GROUP AT " + LineOfFile(group.Line, fileName_) + " HAS NO COORDINATES - LEFT OUT");
      }
      return;
    }
    if (group.Code == "PC") {
      if (HasPosition(pending_.Position)) PendingPCAsPoint("HAS NO PT");
      pending_ = PendingPC{group.Position, group.Radius, group.Number, group.Station, group.Line};
      radius_ = group.Radius;
    } else if (group.Code == "PT") {
      if (!HasPosition(pending_.Position)) {
        console_.Say(" PT AT " + LineOfFile(group.Line, fileName_) + " HAS NO PC - WRITTEN AS A PLAIN POINT");
        AddPoint(group.Position, group.Station, group.Number);
        return;
      }
      TakeCurve(group);
    } else {
      AddPoint(group.Position, group.Station, group.Number);
    }
  }

  void TakeCurve(const Group& pt) {
    if (pt.Radius != 0.0) radius_ = pt.Radius;
    const PlanePoint pc = pending_.Position;
    const double halfChord = Distance(pc, pt.Position) * 0.5;
    if (!(std::fabs(radius_) > halfChord)) {
      // No circle of that radius joins the two points: keep them as points.
      console_.Say(" CURVE FROM THE PC AT " + LineOfFile(pending_.Line, fileName_) +
                   " CANNOT BE COMPUTED - PC AND PT WRITTEN AS PLAIN POINTS");
      AddPoint(pc, pending_.Station, pending_.Group);
      AddPoint(pt.Position, pt.Station, pt.Number);
      pending_ = PendingPC{};
      return;
    }
    const double m = std::sqrt(radius_ * radius_ - halfChord * halfChord);
    const double theta = std::atan2(halfChord, m);
    const double tangent = std::fabs(radius_) * std::tan(theta);
    double a = Direction(pc, pt.Position);
    a = radius_ > 0.0 ? a - theta : a + theta;

    CurveRecord curve;
    curve.PC = pc;
    curve.PT = pt.Position;
    curve.PI = PlanePoint{pc.X + tangent * std::sin(a), pc.Y + tangent * std::cos(a)};
    // The PC's radius, unless only the PT gave one.
    curve.Radius = pending_.Radius != 0.0 ? pending_.Radius : radius_;
    curve.PCGroup = pending_.Group;
    curve.PTGroup = pt.Number;
    curve.PTStation = pt.Station;
    curves_.push_back(curve);
    // An alignment that starts with a curve starts at its PC.
    if (curves_.size() == 1 && plains_.empty()) AddPoint(pc, pending_.Station, pending_.Group);
    pending_ = PendingPC{};
  }

  void PendingPCAsPoint(const char* why) {
    if (pending_.Radius != 0.0) {
      console_.Say(" PC AT " + LineOfFile(pending_.Line, fileName_) + " " + why + " - WRITTEN AS A PLAIN POINT");
    }
    AddPoint(pending_.Position, pending_.Station, pending_.Group);
    pending_ = PendingPC{};
  }

  void AddPoint(PlanePoint position, const std::string& station, int group) {
    InsertInGroupOrder(plains_, PlainPoint{position, station, group, false});
  }

  void WritePoint(PlainPoint& point, const std::vector<std::string_view>& marks = {}) {
    Alignment_WRITE_Point(out_, point, carried_, marks);
  }

  void WriteAlignment() {
    out_.Write("TY:PI");
    if (!plains_.empty()) WritePoint(plains_.front());

    // The points are in group order and so are the curves: once a curve's PI is
    // written, every point of its PT's group or an earlier one is, so one walk
    // along the points serves every curve.
    std::size_t done = 0;  // points before this one are all written
    for (const CurveRecord& curve : curves_) {
      std::size_t end = done;
      while (end < plains_.size() && plains_[end].Group <= curve.PTGroup) ++end;
      for (std::size_t j = done; j < end; ++j) {
        PlainPoint& point = plains_[j];
        if (point.Written) continue;
        const bool beforeCurve = point.Group <= curve.PCGroup;
        const bool onFirstHalf =
            point.Group > curve.PCGroup &&
            Distance(point.Position, curve.PT) >= Distance(point.Position, curve.PC);
        if (beforeCurve || onFirstHalf) WritePoint(point);
      }
      out_.Write("AC:OS");
      out_.Write("SI:PI");
      Converter_WRITE_TagValue(out_, "YC:", curve.PI.Y);
      Converter_WRITE_TagValue(out_, "XC:", curve.PI.X);
      Converter_WRITE_TagValue(out_, "RA:", curve.Radius);
      for (std::size_t j = done; j < end; ++j) {
        if (!plains_[j].Written) WritePoint(plains_[j]);
      }
      done = end;
    }

    // The last group of a PI alignment is a "PI" group: the points after the last
    // curve, or else the last PT.
    bool wroteAny = false;
    for (std::size_t j = done; j < plains_.size(); ++j) {
      if (!plains_[j].Written) {
        WritePoint(plains_[j], {"SI:PI"});
        wroteAny = true;
      }
    }
    if (!wroteAny && !curves_.empty()) {
      const CurveRecord& last = curves_.back();
      out_.Write("AC:OS");
      out_.Write("SI:PI");
      Converter_WRITE_TagValue(out_, "YC:", last.PT.Y);
      Converter_WRITE_TagValue(out_, "XC:", last.PT.X);
      Converter_WRITE_Station(out_, last.PTStation);
    }
  }

  const std::vector<std::string>& records_;
  const std::string& fileName_;
  RecordWriter& out_;
  ConverterConsole& console_;

  std::size_t next_ = 0;
  std::size_t groupLine_ = 0;

  PendingPC pending_;
  double radius_ = 0.0;  // radius of the last PC, or of its PT when that gave one

  std::vector<CurveRecord> curves_;
  std::vector<PlainPoint> plains_;
  std::vector<CarriedRecord> carried_;
};

}  // namespace

bool PCPTAlignment_CONVERT_ToPI(const std::vector<std::string>& records, const std::string& fileName,
                                RecordWriter& out, ConverterConsole& console) {
  return PCPTToPI(records, fileName, out, console).Run();
}

}  // namespace marquill

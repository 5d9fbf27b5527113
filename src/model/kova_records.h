#pragma once
// How the KOVA readers tell records apart and which lines they keep whole.  The
// reader files every line by these answers; the writers ask the same of each line
// they carry from another file, so that a line goes out only where its reader
// keeps it whole again and the file reads back as it was written.

#include <string_view>

namespace marquill {

enum class KovaFileKind { Control, PointsAndChains, Project };

// The records a reader tells apart, by their two letters before the colon.
// clang-format off
enum class KovaTag {
  Other,
  PR, AC, PN,
  LT, LG, CA,
  SX, SY, SZ,
  HE, HG, SF,
  PD, GM, FE, GR, CL,
  CS, ZN, HD, VD, UL,
  XC, YC, ZC, XX, YY, ZZ,
  BG, EG, CP, CD, FG, PL, CH,
};

constexpr int KovaKey(char first, char second) {
  return (static_cast<unsigned char>(first) << 8) | static_cast<unsigned char>(second);
}

// Inlined where it is asked, as the reader's own lookup was: it is asked of every
// line of a file the reader reads.
[[gnu::always_inline]] constexpr KovaTag KovaTagOf(std::string_view line) {
  // Tags compare exactly, case included; a line shorter than a tag has none.
  if (line.size() < 3 || line[2] != ':') return KovaTag::Other;
  switch (KovaKey(line[0], line[1])) {
    case KovaKey('P', 'R'): return KovaTag::PR;
    case KovaKey('A', 'C'): return KovaTag::AC;
    case KovaKey('P', 'N'): return KovaTag::PN;
    case KovaKey('L', 'T'): return KovaTag::LT;
    case KovaKey('L', 'G'): return KovaTag::LG;
    case KovaKey('C', 'A'): return KovaTag::CA;
    case KovaKey('S', 'X'): return KovaTag::SX;
    case KovaKey('S', 'Y'): return KovaTag::SY;
    case KovaKey('S', 'Z'): return KovaTag::SZ;
    case KovaKey('H', 'E'): return KovaTag::HE;
    case KovaKey('H', 'G'): return KovaTag::HG;
    case KovaKey('S', 'F'): return KovaTag::SF;
    case KovaKey('P', 'D'): return KovaTag::PD;
    case KovaKey('G', 'M'): return KovaTag::GM;
    case KovaKey('F', 'E'): return KovaTag::FE;
    case KovaKey('G', 'R'): return KovaTag::GR;
    case KovaKey('C', 'L'): return KovaTag::CL;
    case KovaKey('C', 'S'): return KovaTag::CS;
    case KovaKey('Z', 'N'): return KovaTag::ZN;
    case KovaKey('H', 'D'): return KovaTag::HD;
    case KovaKey('V', 'D'): return KovaTag::VD;
    case KovaKey('U', 'L'): return KovaTag::UL;
    case KovaKey('X', 'C'): return KovaTag::XC;
    case KovaKey('Y', 'C'): return KovaTag::YC;
    case KovaKey('Z', 'C'): return KovaTag::ZC;
    case KovaKey('X', 'X'): return KovaTag::XX;
    case KovaKey('Y', 'Y'): return KovaTag::YY;
    case KovaKey('Z', 'Z'): return KovaTag::ZZ;
    case KovaKey('B', 'G'): return KovaTag::BG;
    case KovaKey('E', 'G'): return KovaTag::EG;
    case KovaKey('C', 'P'): return KovaTag::CP;
    case KovaKey('C', 'D'): return KovaTag::CD;
    case KovaKey('F', 'G'): return KovaTag::FG;
    case KovaKey('P', 'L'): return KovaTag::PL;
    case KovaKey('C', 'H'): return KovaTag::CH;
    default: return KovaTag::Other;
  }
}
// clang-format on

// Point records that a points-and-chains or project file keeps with its header
// when they stand in the header block: every "AC:" there starts its point afresh,
// so they have no point to go to.  Records that are errors in the file type stay
// errors, and in a chain the chain's own records go to the chain.
constexpr bool KovaIsHeaderBlockPointRecord(KovaFileKind kind, bool chainMode, KovaTag tag) {
  switch (tag) {
    // clang-format off
    case KovaTag::PN: case KovaTag::LT: case KovaTag::LG: case KovaTag::CA:
    case KovaTag::SX: case KovaTag::SY: case KovaTag::SZ:
    case KovaTag::HE: case KovaTag::HG: case KovaTag::SF:
    case KovaTag::PD: case KovaTag::GM:
    case KovaTag::XX: case KovaTag::YY: case KovaTag::ZZ:
      return true;
    case KovaTag::XC: case KovaTag::YC: case KovaTag::ZC:
      return kind != KovaFileKind::PointsAndChains;
    case KovaTag::FE: case KovaTag::GR: case KovaTag::CL:
      return !chainMode;
    // clang-format on
    default:
      return false;
  }
}

// The carried lines of the records (whole lines, joined by CR LF) that keep a line.
enum class KovaKept {
  None,  // the reader places the record in a field, acts on it or leaves it out
  ProjectLine,
  HeaderLines,
  HeaderPointLines,
  PointDescription,
  PointExtra,
  ChainDescription,
  ChainPointList,
  ChainNumbers,
  ChainExtra,
};

// Where the reader of a `kind` file keeps a line whole, in a header block and in a
// chain block as the two modes say (both at once after a header block opened in a
// chain list), else with the point being read.  A control file has no chain list:
// the chain list's records are lines like any other there.
constexpr KovaKept KovaKeptAs(KovaFileKind kind, bool headerMode, bool chainMode, KovaTag tag) {
  const bool hasChains = kind != KovaFileKind::Control;
  if (headerMode && hasChains && KovaIsHeaderBlockPointRecord(kind, chainMode, tag)) {
    return KovaKept::HeaderPointLines;
  }
  // A record no field takes stays with the header, the chain or the point.
  const KovaKept unplaced = headerMode  ? KovaKept::HeaderLines
                            : chainMode ? KovaKept::ChainExtra
                                        : KovaKept::PointExtra;
  switch (tag) {
    case KovaTag::PR:
      return KovaKept::ProjectLine;
    case KovaTag::PD:
      return KovaKept::PointDescription;
    case KovaTag::BG:
    case KovaTag::EG:
    case KovaTag::CP:
      return hasChains ? KovaKept::None : unplaced;
    case KovaTag::CD:
    case KovaTag::FG:
    case KovaTag::PL:
    case KovaTag::CH:
      // Outside a chain block there is no chain to take them.
      if (!hasChains || !chainMode) return unplaced;
      return tag == KovaTag::CD   ? KovaKept::ChainDescription
             : tag == KovaTag::PL ? KovaKept::ChainPointList
             : tag == KovaTag::CH ? KovaKept::ChainNumbers
                                  : KovaKept::None;
    case KovaTag::Other:
      return unplaced;
    default:
      return KovaKept::None;
  }
}

}  // namespace marquill

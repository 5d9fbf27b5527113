#pragma once
// The tests' own model of survey files joined one after another: which names
// of a coordinate system, zone or datum agree, and the words with which each
// reader refuses files that name different ones.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace marquill::test {

enum class SurveyFormat { kWsi, kSrv, kKova };

// Whether two names of a reference field (0 to 3: the coordinate system, zone,
// horizontal and vertical datum) name one thing: a system or zone by its code,
// the text before its first "-" without blanks, in capitals; a datum as written.
inline bool SameReferenceName(int field, const std::string& a, const std::string& b) {
  if (field > 1) return a == b;
  const auto code = [](const std::string& text) {
    std::string code = text.substr(0, text.find('-'));
    code.erase(0, code.find_first_not_of(' '));
    code.erase(code.find_last_not_of(' ') + 1);
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return code;
  };
  return code(a) == code(b);
}

// The refusal of a joined file at its line `number`, `text`: the title and text
// of the message.  `kovaTitle`: a KOVA reader's title of its messages.
inline std::pair<std::string, std::string> OtherReferenceRefusal(SurveyFormat format,
                                                                 const std::string& kovaTitle,
                                                                 const std::string& path,
                                                                 std::size_t number,
                                                                 const std::string& text) {
  const std::string n = std::to_string(number);
  const std::string other =
      "' names another coordinate system, zone or datum than a file joined before it, so the "
      "points of both cannot be read in one coordinate system.";
  switch (format) {
    case SurveyFormat::kWsi:
      return {"KOVA Zezevarode", "Invalid WSI File.  Line " + n + " '" + text + other};
    case SurveyFormat::kSrv:
      return {"Invalid SRV File", "Invalid CAiCE SRV File '" + path +
                                      ".  An error occurred on line '" + n + "'.  The line '" +
                                      text + other};
    case SurveyFormat::kKova:
      break;
  }
  return {kovaTitle,
          kovaTitle + " '" + path + "'.\r\nError on line " + n + ".\r\nThe line '" + text + other};
}

// The sample files of a folder of tests/data whose extension (in capitals) is
// one of `extensions`, in the order of their paths.
inline std::vector<std::string> SamplesIn(const std::string& folder,
                                          const std::vector<std::string>& extensions) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(TestDataPath(folder))) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (entry.is_regular_file() &&
        std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) {
      files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace marquill::test

namespace marquill::test {

// The lines of a survey file as its reader takes them: split at any line end,
// UTF-8 marks at the start of a line no part of it, blanks at the end dropped.
inline std::vector<std::string> SurveyLinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const char c = bytes[k];
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    if (c == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n') ++k;
    lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  const std::string mark = "\xEF\xBB\xBF";
  for (std::string& l : lines) {
    while (l.starts_with(mark)) l.erase(0, mark.size());
    l.erase(l.find_last_not_of(' ') + 1);
  }
  return lines;
}

// The tests' own model of a summary index file's reading, files joined one
// after another included.  Each line is read where it stands: a header line
// after a group block is its file's again; an "AC:PR" at header level after the
// rows of its file starts a joined file, in metres and elevations until its
// own lines say otherwise, which must not name another coordinate system, zone
// or datum than the files holding points before it, once it holds a row.  An
// "AC:PR" in a group block after a row of its file may be a line of that point
// or a joined file's header (but where a row follows it in its block, which no
// header holds): the model reads the rest of the file both ways, to its end,
// and where the rows after it or the refusal differ, the file is refused at
// that line.
class WsiReadingModel {
 public:
  struct Row {
    std::string name;
    std::string units;
    bool ellipsoid = false;
    bool operator==(const Row&) const = default;
  };
  struct Result {
    // 0 when the file reads; else the line (from 1) its refusal names.
    std::size_t refusedLine = 0;
    // The refusal is the one of an "AC:PR" that reads two ways; where both
    // ways refuse, the refusal may be either's.
    bool twoReadings = false;
    std::string point;  // the point whose row such an "AC:PR" follows
    bool eitherRefusal = false;
    std::vector<Row> rows;
    std::vector<std::string> header = std::vector<std::string>(4);  // the agreed reference
  };

  static Result Read(const std::vector<std::string>& lines) { return Run(lines, 0, State{}, {}); }

 private:
  struct State {
    enum class Mode { kHeader, kSkip, kBlock } mode = Mode::kHeader;
    int skip = 0;
    std::string units = "Meters";
    bool ellipsoid = false;
    std::vector<std::string> own = std::vector<std::string>(4);
    std::vector<std::string> agreed = std::vector<std::string>(4);
    bool first = true;
    bool holds = false;
    std::size_t conflict = 0;
  };

  static bool Differs(int field, const std::string& a, const std::string& b) {
    return !a.empty() && !b.empty() && !SameReferenceName(field, a, b);
  }

  static void Fold(std::vector<std::string>& into, const std::vector<std::string>& own) {
    for (int field = 0; field < 4; ++field) {
      if (into[field].empty()) into[field] = own[field];
    }
  }

  static void StartFile(State& s) {
    if (s.holds || s.first) Fold(s.agreed, s.own);
    s.first = false;
    s.holds = false;
    s.conflict = 0;
    s.own = std::vector<std::string>(4);
    s.units = "Meters";
    s.ellipsoid = false;
  }

  static Result Refused(Result result, std::size_t line) {
    result.refusedLine = line;
    return result;
  }

  // The reading of lines[from..] from `s`, after the rows of `sofar`.
  static Result Run(const std::vector<std::string>& lines, std::size_t from, State s,
                    Result sofar) {
    for (std::size_t k = from; k < lines.size(); ++k) {
      const std::string& line = lines[k];
      const std::size_t number = k + 1;
      const std::string tag = line.substr(0, 3);
      const std::string value = line.size() > 3 ? line.substr(3) : std::string();
      const auto name = [&](int field, const std::string& named) {
        s.own[field] = named;
        if (s.conflict == 0 && Differs(field, s.agreed[field], named)) s.conflict = number;
        return s.conflict == 0 || !s.holds;
      };
      switch (s.mode) {
        case State::Mode::kSkip:
          if (--s.skip == 0) s.mode = line.empty() ? State::Mode::kHeader : State::Mode::kBlock;
          continue;
        case State::Mode::kBlock:
          if (line.empty()) {
            s.mode = State::Mode::kHeader;
          } else if (line == "AC:PR" && s.holds) {
            return Either(lines, k, s, sofar);
          } else if (line.starts_with("  ")) {
            s.holds = true;
            if (s.conflict != 0) return Refused(sofar, s.conflict);
            std::string rowName = line.size() > 2 ? line.substr(2, 8) : std::string();
            rowName.erase(0, rowName.find_first_not_of(' '));
            rowName.erase(rowName.find_last_not_of(' ') + 1);
            sofar.rows.push_back({rowName, s.units, s.ellipsoid});
          }
          continue;
        case State::Mode::kHeader:
          break;
      }
      const char* fields[] = {"CS:", "ZN:", "HD:", "VD:"};
      bool named = false;
      for (int field = 0; field < 4; ++field) {
        if (tag != fields[field]) continue;
        named = true;
        if (!name(field, value)) return Refused(sofar, s.conflict);
      }
      if (named) continue;
      if (tag == "HT:" && value == "ELLIP") {
        s.ellipsoid = true;
        if (!name(3, "")) return Refused(sofar, s.conflict);
      } else if (tag == "UL:") {
        const char letter = value.empty() ? '\0' : value[0];
        if (letter == 'M') {
          s.units = "Meters";
        } else if (letter == 'F') {
          s.units = "U.S. Survey Feet";
        } else if (letter == 'I') {
          s.units = "International Feet";
        } else {
          return Refused(sofar, number);
        }
      } else if (tag == "GR:") {
        s.mode = State::Mode::kSkip;
        s.skip = 3;
      } else if (line == "AC:PR" && s.holds) {
        StartFile(s);
      }
    }
    if (s.mode == State::Mode::kSkip && s.skip == 3) s.mode = State::Mode::kHeader;
    if (s.first) {
      sofar.header = s.own;
    } else {
      sofar.header = s.agreed;
      if (s.holds) Fold(sofar.header, s.own);
    }
    return sofar;
  }

  // An "AC:PR" at lines[k] in a group block after a row of its file.  A header
  // holds no row: where one follows in the block, it is the point's line.
  static Result Either(const std::vector<std::string>& lines, std::size_t k, const State& s,
                       const Result& sofar) {
    State pointsLine = s;
    for (std::size_t next = k + 1; next < lines.size() && !lines[next].empty(); ++next) {
      if (lines[next].starts_with("  ")) return Run(lines, k + 1, pointsLine, sofar);
    }
    State joined = s;
    StartFile(joined);
    joined.mode = State::Mode::kHeader;
    const Result asLine = Run(lines, k + 1, pointsLine, sofar);
    const Result asHeader = Run(lines, k + 1, joined, sofar);
    const bool lineRefused = asLine.refusedLine != 0;
    const bool headerRefused = asHeader.refusedLine != 0;
    if (lineRefused && headerRefused) {
      Result either = asLine;
      either.eitherRefusal = true;
      return either;
    }
    bool alike = lineRefused == headerRefused && asLine.rows == asHeader.rows;
    for (int field = 0; alike && field < 4; ++field) {
      alike = !Differs(field, asLine.header[field], asHeader.header[field]);
    }
    if (alike) return asLine;
    Result refused = sofar;
    refused.refusedLine = k + 1;
    refused.twoReadings = true;
    refused.point = sofar.rows.empty() ? std::string() : sofar.rows.back().name;
    return refused;
  }
};

// The beginning of the reader's refusal of an "AC:PR" that reads two ways, at
// line `number`, after the row of point `point`.
inline std::string TwoReadingsRefusalStart(std::size_t number, const std::string& point) {
  return "Invalid WSI File.  Line " + std::to_string(number) +
         " 'AC:PR' may start the header of another file joined to this one or belong to point '" +
         point + "' before it, and the two readings differ: ";
}

}  // namespace marquill::test

// A stand-in for the NGS and NGA programs the datum and height runners start.
// Tests copy it into a tool folder under the name of the program it replaces
// (vertcon, intg, F477; with or without ".exe", any letter case).  It reads its
// answers from standard input and its input file by the columns the runners
// write, and writes its output file from a known formula:
//   vertcon  "vertcon.out": a heading line, then per input line the height
//            shift latitude / 100 m (3 decimals) in characters 33-39 and the
//            name from character 41
//   intg     "geoid.out": per input line the geoid height -longitude / 10 m
//            (west positive, 3 decimals) in characters 33-40, name from 41
//   F477     "OUTF477.DAT": per input line the latitude (1-14), the longitude
//            (15-28) as read and the geoid height latitude / 10 m (29-40)
//   geocon,  "geocon.out" and "qual.out": per "*80*"/"*86*" pair of geocon.inp
//   geocon11 the latitude plus 0.12345", the longitude plus 0.5" (west), the
//            height plus 123 mm (in characters 46-52), the letters "N" and "W";
//            the estimates 1.5, 2.5 and -3.5 cm in a "*94*" record
//   htdp     "htdp.out": seven heading lines, then per input line a block of
//            eight lines: the name, the latitude plus 0.5" and the longitude
//            (west) plus 0.25" as "DD MM SS.sssss" in characters 36-51 with
//            their letters in 52, the height plus 1.234 in 36-53 and "M" in 54
// Every run appends "<NAME> <arguments> | <current folder>" to STANDIN.LOG in
// its current folder, and "<NAME> answers wrong" when its answers are not the
// ones the runner must give (it then writes no output).
//
// MARQUILL_NGS_STANDIN holds blank-separated requests for the output lines:
// "reverse" their order, "drop" the last, "repeat" the first, "badfield" a
// number field that is not a number in the first, "nothing" no output file.
// GEOCON also takes "wrongtype", "wrongssn", "wrongname", "wrongletter" (in the
// first point's records), "cut" (geocon.out ends after the first "*80*"),
// "noqual" and "fail3" (its third run writes nothing); HTDP "badlabel",
// "badletter", "lowercase" (unit "m"), "east" (longitudes east), "cut" (ends
// inside the last block), "stranger" (a block of an unknown name) and "blanks"
// (minutes and seconds padded with blanks, "38  0  0.50000", and the lines of
// the last block after its height blank).

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "standin_name.h"

namespace {

using marquill::standin::ProgramName;

// Lines ended by LF alone, as the runners write them; a CR would stay in a line.
std::vector<std::string> ReadLines(std::istream& in) {
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::vector<std::string> ReadFileLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return ReadLines(in);
}

bool Requested(const std::string& request) {
  const char* value = std::getenv("MARQUILL_NGS_STANDIN");
  if (value == nullptr) return false;
  std::istringstream words(value);
  std::string word;
  while (words >> word) {
    if (word == request) return true;
  }
  return false;
}

std::string Format(const char* format, double a) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a);
  return buffer;
}

struct InputLine {
  double latitude = 0;
  double longitude = 0;
  std::string name;
};

// "lat lon" and the name from character 42, or "lat lon" alone.
InputLine ParseInputLine(const std::string& line) {
  InputLine input;
  std::istringstream numbers(line.substr(0, 41));
  numbers.imbue(std::locale::classic());
  numbers >> input.latitude >> input.longitude;
  if (line.size() > 41) input.name = line.substr(41);
  return input;
}

// Applies the requests to the data lines and writes the file (with CR LF, as
// DOS programs do).
void WriteOutput(const std::string& path, const std::vector<std::string>& heading,
                 std::vector<std::string> lines, std::size_t numberColumn,
                 std::size_t numberWidth) {
  if (Requested("nothing")) return;
  if (Requested("reverse")) std::reverse(lines.begin(), lines.end());
  if (Requested("drop") && !lines.empty()) lines.pop_back();
  if (Requested("repeat") && !lines.empty()) lines.push_back(lines.front());
  if (Requested("badfield") && !lines.empty()) {
    lines.front().replace(numberColumn - 1, numberWidth, std::string(numberWidth - 3, ' ') + "1x5");
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& line : heading) out << line << "\r\n";
  for (const std::string& line : lines) out << line << "\r\n";
}

bool Vertcon() {
  if (ReadLines(std::cin) != std::vector<std::string>{"Y", "2", "vertcon.inp", "N", "vertcon.out"})
    return false;
  std::vector<std::string> lines;
  for (const std::string& text : ReadFileLines("vertcon.inp")) {
    const InputLine input = ParseInputLine(text);
    std::string line = Format("%14.9f", input.latitude) + Format("%15.9f", input.longitude);
    line.resize(32, ' ');
    line += Format("%7.3f", input.latitude / 100) + " " + input.name;
    lines.push_back(line);
  }
  WriteOutput("vertcon.out", {"  VERTCON stand-in   LATITUDE   LONGITUDE   SHIFT"}, lines, 33, 7);
  return true;
}

bool Intg() {
  const std::vector<std::string> answers = ReadLines(std::cin);
  const std::vector<std::string> expected{"",  "",  "",  "?",         "",
                                          "2", "2", "2", "geoid.inp", "geoid.out"};
  if (answers.size() != expected.size()) return false;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (i != 3 && answers[i] != expected[i]) return false;
  }
  const std::string& code = answers[3];
  if (code != "1" && code != "3" && code != "5" && code != "7" && code != "12") return false;
  std::vector<std::string> lines;
  for (const std::string& text : ReadFileLines("geoid.inp")) {
    const InputLine input = ParseInputLine(text);
    std::string line = Format("%14.9f", input.latitude) + Format("%15.9f", input.longitude);
    line.resize(32, ' ');
    line += Format("%8.3f", -input.longitude / 10) + input.name;
    lines.push_back(line);
  }
  WriteOutput("geoid.out", {}, lines, 33, 8);
  return true;
}

bool F477() {
  std::vector<std::string> lines;
  for (const std::string& text : ReadFileLines("INPUT.DAT")) {
    const InputLine input = ParseInputLine(text);
    lines.push_back(Format("%14.9f", input.latitude) + Format("%14.9f", input.longitude) +
                    Format("%12.3f", input.latitude / 10));
  }
  WriteOutput("OUTF477.DAT", {}, lines, 29, 12);
  return true;
}

// DDMMSSsssss (or DDDMMSSsssss) in units of 0.00001", and back.
long long PackedToUnits(const std::string& digits) {
  const std::size_t n = digits.size();
  if (n < 9) return 0;
  const long long degrees = std::atoll(digits.substr(0, n - 9).c_str());
  const long long minutes = std::atoll(digits.substr(n - 9, 2).c_str());
  const long long seconds = std::atoll(digits.substr(n - 7).c_str());
  return (degrees * 60 + minutes) * 6000000 + seconds;
}

std::string UnitsToPacked(long long units, int width) {
  const long long degrees = units / 360000000;
  const long long minutes = units / 6000000 % 60;
  const long long seconds = units % 6000000;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*lld%02lld%07lld", width - 9, degrees, minutes, seconds);
  return buffer;
}

std::string Columns(const std::string& line, std::size_t first, std::size_t last) {
  if (line.size() < first) return {};
  return line.substr(first - 1, last - first + 1);
}

bool Geocon(const std::string& name) {
  const std::vector<std::string> answers = ReadLines(std::cin);
  if (answers.size() != 8 || answers[0] != "geocon.inp" || answers[1] != "geocon.out" ||
      answers[2] != "qual.out" || answers[3] != "clip.out" || answers[4] != "note.out" ||
      (answers[5] != "1" && answers[5] != "2" && answers[5] != "3") ||
      (answers[6] != "Y" && answers[6] != "N") || !answers[7].empty()) {
    return false;
  }
  int run = 1;
  {
    std::ifstream runs("STANDIN.RUNS");
    runs >> run;
    ++run;
    std::ofstream("STANDIN.RUNS", std::ios::trunc) << run;
  }
  if (Requested("nothing") || (Requested("fail3") && run == 3)) return true;
  (void)name;
  const std::vector<std::string> input = ReadFileLines("geocon.inp");
  std::vector<std::string> out;
  std::vector<std::string> qual;
  for (std::size_t i = 0; i + 1 < input.size(); i += 2) {
    const std::string& r80 = input[i];
    const std::string& r86 = input[i + 1];
    const std::string ssn = Columns(r80, 11, 14);
    std::string pointName = Columns(r80, 15, 44);
    const long long latitude = PackedToUnits(Columns(r80, 45, 55)) + 12345;
    const long long longitude = PackedToUnits(Columns(r80, 57, 68)) + 50000;
    const long long height = std::atoll(Columns(r86, 45, 52).c_str()) + 123;
    const bool first = i == 0;
    std::string latitudeLetter = "N";
    if (first && Requested("wrongname")) pointName = "SOMEONE ELSE";
    if (first && Requested("wrongletter")) latitudeLetter = "X";
    pointName.resize(30, ' ');
    out.push_back("      *80*" + ssn + pointName + UnitsToPacked(latitude, 11) + latitudeLetter +
                  UnitsToPacked(longitude, 12) + "W");
    char heightField[16];
    std::snprintf(heightField, sizeof heightField, "%7lld", height);
    std::string type86 = first && Requested("wrongtype") ? "*87*" : "*86*";
    std::string ssn86 = ssn;
    if (first && Requested("wrongssn")) ssn86 = ssn == "0001" ? "0002" : "0001";
    out.push_back("      " + type86 + ssn86 + std::string(31, ' ') + heightField);
    char estimates[128];
    std::snprintf(estimates, sizeof estimates, "%10.2f%10s%10.2f%10.2f", 1.5, "", 2.5, -3.5);
    qual.push_back("      *94*" + ssn + std::string(16, ' ') + estimates);
  }
  if (Requested("drop") && out.size() >= 2) {
    out.resize(out.size() - 2);
    qual.pop_back();
  }
  if (Requested("cut") && !out.empty()) out.resize(1);
  std::ofstream geocon("geocon.out", std::ios::binary | std::ios::trunc);
  for (const std::string& line : out) geocon << line << "\r\n";
  if (!Requested("noqual")) {
    std::ofstream file("qual.out", std::ios::binary | std::ios::trunc);
    for (const std::string& line : qual) file << line << "\r\n";
  }
  return true;
}

std::string Dms(double degrees) {
  const long long units = static_cast<long long>(degrees * 360000000.0 + 0.5);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer,
                Requested("blanks") ? "%lld %2lld %2lld.%05lld" : "%lld %02lld %02lld.%05lld",
                units / 360000000, units / 6000000 % 60, units % 6000000 / 100000, units % 100000);
  return buffer;
}

std::string Field(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

bool IsDate(const std::string& text) {
  int month = 0, day = 0, year = 0;
  char tail = 0;
  return std::sscanf(text.c_str(), "%d,%d,%d%c", &month, &day, &year, &tail) == 3 && month >= 1 &&
         month <= 12 && day >= 1 && day <= 31 && text.size() >= 8 &&
         text.substr(text.size() - 5, 1) == ",";
}

bool Htdp() {
  const std::vector<std::string> answers = ReadLines(std::cin);
  const std::vector<std::string> fixed{"",  "4", "htdp.out", "1", "9",        "1",
                                       "?", "1", "?",        "3", "htdp.inp", "0"};
  if (answers.size() != fixed.size()) return false;
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    if (fixed[i] != "?" && answers[i] != fixed[i]) return false;
  }
  if (!IsDate(answers[6]) || !IsDate(answers[8])) return false;
  if (Requested("nothing")) return true;
  std::vector<std::vector<std::string>> blocks;
  for (const std::string& text : ReadFileLines("htdp.inp")) {
    double latitude = 0, longitude = 0, height = 0;
    std::istringstream fields(text);
    fields.imbue(std::locale::classic());
    char comma = 0;
    fields >> latitude >> comma >> longitude >> comma >> height >> comma;
    std::string name;
    std::getline(fields, name);
    if (name.size() >= 2) name = name.substr(1, name.size() - 2);
    const bool east = Requested("east");
    const double outLongitude = east ? 360 - (longitude + 0.25 / 3600) : longitude + 0.25 / 3600;
    std::string latitudeLetter = blocks.empty() && Requested("badletter") ? "Q" : "N";
    std::string latitudeLabel = blocks.empty() && Requested("badlabel") ? "LATTITUDE" : "LATITUDE";
    blocks.push_back(
        {" " + name,
         Padded("  " + latitudeLabel, 35) + Field(Dms(latitude + 0.5 / 3600), 16) + latitudeLetter,
         std::string("  LONGITUDE").append(24, ' ') + Field(Dms(outLongitude), 16) +
             (east ? "E" : "W"),
         std::string("  ELLIP. HT.").append(23, ' ') + Field(Format("%.3f", height + 1.234), 18) +
             (Requested("lowercase") ? "m" : "M"),
         "  X                                 1.000 m",
         "  Y                                 2.000 m",
         "  Z                                 3.000 m", ""});
  }
  if (Requested("reverse")) std::reverse(blocks.begin(), blocks.end());
  if (Requested("drop") && !blocks.empty()) blocks.pop_back();
  if (Requested("repeat") && !blocks.empty()) blocks.push_back(blocks.front());
  if (Requested("stranger") && !blocks.empty()) blocks.back()[0] = " NOBODY";
  if (Requested("cut") && !blocks.empty()) blocks.back().resize(2);
  if (Requested("blanks") && !blocks.empty()) {
    for (std::size_t i = 4; i < blocks.back().size(); ++i) blocks.back()[i] = "   ";
  }
  std::ofstream out("htdp.out", std::ios::binary | std::ios::trunc);
  for (int i = 0; i < 7; ++i)
    out << " HTDP (VERSION 3.2.3) OUTPUT, heading line " << i + 1 << "\r\n";
  for (const auto& block : blocks) {
    for (const std::string& line : block) out << line << "\r\n";
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string name = ProgramName(argv[0]);
  char folder[4096] = {};
  if (::getcwd(folder, sizeof folder) == nullptr) folder[0] = '\0';
  {
    std::ofstream log("STANDIN.LOG", std::ios::binary | std::ios::app);
    log << name;
    for (int i = 1; i < argc; ++i) log << ' ' << argv[i];
    log << " | " << folder << '\n';
  }
  bool answered = true;
  if (name == "VERTCON") {
    answered = Vertcon();
  } else if (name == "INTG") {
    answered = Intg();
  } else if (name == "F477") {
    answered = F477();
  } else if (name == "GEOCON" || name == "GEOCON11") {
    answered = Geocon(name);
  } else if (name == "HTDP") {
    answered = Htdp();
  }
  if (!answered) {
    std::ofstream log("STANDIN.LOG", std::ios::binary | std::ios::app);
    log << name << " answers wrong\n";
  }
  return 0;
}

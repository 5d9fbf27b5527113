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
// Every run appends "<NAME> <arguments> | <current folder>" to STANDIN.LOG in
// its current folder, and "<NAME> answers wrong" when its answers are not the
// ones the runner must give (it then writes no output).
//
// MARQUILL_NGS_STANDIN holds blank-separated requests for the output lines:
// "reverse" their order, "drop" the last, "repeat" the first, "badfield" a
// number field that is not a number in the first, "nothing" no output file.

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

namespace {

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string ProgramName(const char* argv0) {
  std::string name = argv0;
  const std::size_t slash = name.rfind('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  name = UpperCase(name);
  if (name.size() > 4 && name.substr(name.size() - 4) == ".EXE") name.resize(name.size() - 4);
  return name;
}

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
  }
  if (!answered) {
    std::ofstream log("STANDIN.LOG", std::ios::binary | std::ios::app);
    log << name << " answers wrong\n";
  }
  return 0;
}

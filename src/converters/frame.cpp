#include "converters/frame.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <new>
#include <system_error>

namespace marquill {

namespace {

// Field width of a written number, and the decimals in it.
constexpr std::size_t kValueField = 20;
constexpr int kValueDecimals = 4;

bool IsItemEnd(char c) { return c == ' ' || c == ',' || c == '/'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first item of a free-form text, or nothing when the text is blank or its
// first item is empty (a comma or a slash first).
std::optional<std::string_view> FirstItem(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  std::size_t end = start;
  while (end < text.size() && !IsItemEnd(text[end])) ++end;
  if (end == start) return std::nullopt;
  return text.substr(start, end - start);
}

// Only a regular file is read: a pipe would keep the open waiting for a writer
// that may never come, and a device may give bytes for ever.  The status is
// looked at first, so that no device is even opened; the open itself does not
// wait, in case the name became a pipe in between, and then decides on what it
// opened.
std::optional<std::string_view> FileBytes(const std::string& path, std::string& buffer) {
  if (IsBlank(path)) return std::nullopt;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  std::array<char, 1 << 16> chunk{};
  for (;;) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    buffer.append(chunk.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  return std::string_view(buffer);
}

// The mark an editor puts before a file it saves as UTF-8.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string_view WithoutLeadingMarks(std::string_view line) {
  while (line.starts_with(kUtf8Mark)) line.remove_prefix(kUtf8Mark.size());
  return line;
}

// The lines of a record file, each without the marks at its start: the file's
// own, or the next file's where files saved with one were joined.
std::vector<std::string> SplitRecords(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(WithoutLeadingMarks(bytes.substr(start, i - start)));
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Marks and nothing after them (an empty file that was joined last) are no record.
  const std::string_view last = WithoutLeadingMarks(bytes.substr(start));
  if (!last.empty()) lines.emplace_back(last);
  return lines;
}

std::string WithoutTrailingBlanks(std::string_view text) {
  return std::string(UpToLastNonBlank(text));
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// May the link `link`, found in `folder`, be followed?  In a folder that others
// may write and only owners may empty (/tmp is the model), anyone may plant a
// link where the user will write and so send the write to any file of the
// user's.  There a link is followed only when it is the user's own or the
// folder owner's: the rule the kernel's protected links keep where they are on.
bool MayFollowLink(const struct stat& link, const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return false;
  const bool shared = (st.st_mode & S_ISVTX) != 0 && (st.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == st.st_uid;
}

// True when the text of a path can only name a folder: it ends in "/", "." or "..".
bool NamesFolder(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return last.empty() || last == "." || last == "..";
}

// Puts the names of a path before `names`, which is kept last name first so that
// the next one is taken from the back; "." and empty names are left out.
void PushNamesInFront(std::string_view path, std::vector<std::string>& names) {
  std::vector<std::string> front;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view name = path.substr(at, slash - at);
    if (!name.empty() && name != ".") front.emplace_back(name);
    at = slash + 1;
  }
  names.insert(names.end(), front.rbegin(), front.rend());
}

// What a write to a path replaces.
struct FileToWrite {
  std::string path;  // with no link left in it
  bool exists = false;
  struct stat status {};
};

// The file a write to `path` replaces: the path itself, or the file its links
// name.  Every link on the way is followed by hand, so that each one is checked
// (MayFollowLink), including a dangling one at the end.  Nothing when a link may
// not be followed, the path names a folder or something else than a regular
// file, or the user may not write the file (read-only, or another user's).
std::optional<FileToWrite> FileToReplace(const std::string& path) {
  if (path.empty() || NamesFolder(path)) return std::nullopt;
  bool absolute = path.front() == '/';
  std::vector<std::string> reached;  // the folders walked into, none of them a link
  std::vector<std::string> names;    // still to walk, the next one last
  PushNamesInFront(path, names);
  const auto folderReached = [&] {
    std::string folder = absolute ? "/" : "";
    for (const std::string& name : reached) {
      if (!folder.empty() && folder.back() != '/') folder += '/';
      folder += name;
    }
    return folder.empty() ? std::string(".") : folder;
  };
  // Forty links on the way is the system's own limit for a path.
  int links = 0;
  while (!names.empty()) {
    const std::string name = std::move(names.back());
    names.pop_back();
    const bool last = names.empty();
    if (name == "..") {
      // The folder reached has no link in it: its parent is the one its text names.
      if (!reached.empty() && reached.back() != "..") {
        reached.pop_back();
      } else if (!absolute) {
        reached.emplace_back("..");
      }
      continue;
    }
    const std::string folder = folderReached();
    const std::string here = folder == "/" ? "/" + name : folder + "/" + name;
    struct stat st {};
    if (::lstat(here.c_str(), &st) != 0) {
      // Nothing there yet: the file is created.  Any other failure (a folder that
      // cannot be searched, a name too long) is a file that cannot be written.
      if (errno == ENOENT && last) return FileToWrite{here, false, {}};
      return std::nullopt;
    }
    if (S_ISLNK(st.st_mode)) {
      if (++links > 40 || !MayFollowLink(st, folder)) return std::nullopt;
      std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
      const ssize_t n = ::readlink(here.c_str(), link.data(), link.size());
      if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return std::nullopt;
      link.resize(static_cast<std::size_t>(n));
      if (last && NamesFolder(link)) return std::nullopt;
      if (link.front() == '/') {
        absolute = true;
        reached.clear();
      }
      PushNamesInFront(link, names);
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      if (last) return std::nullopt;
      reached.push_back(name);
      continue;
    }
    // Only a regular file is replaced: a pipe or a device the user named would
    // become a plain file in its place.
    if (!last || !S_ISREG(st.st_mode)) return std::nullopt;
    // Whoever may not write the file may not replace it either, although the
    // folder would let the rename through: a read-only file, or another user's.
    if (::faccessat(AT_FDCWD, here.c_str(), W_OK, AT_EACCESS) != 0) return std::nullopt;
    return FileToWrite{here, true, st};
  }
  return std::nullopt;
}

constexpr const char* kTemporaryPrefix = ".converter-";

// The path under which the system shows an open file, for linking it in.
std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Gives the unnamed file of `fd` a fresh temporary name in `folder`, which goes to
// `tempPath`: a link never replaces a file, so the rename over the target follows.
bool NameReplacement(int fd, const std::string& folder, std::string& tempPath) {
  constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const std::string source = DescriptorPath(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return false;
    std::string name = folder + "/" + kTemporaryPrefix;
    for (unsigned char r : random) name += kLetters[r % kLetters.size()];
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      tempPath = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Job file

std::optional<ConverterJob> Converter_READ_JobFile(const std::string& path) {
  std::optional<std::vector<std::string>> lines = Converter_READ_Records(path);
  if (!lines || lines->size() < 2) return std::nullopt;
  return ConverterJob{WithoutTrailingBlanks((*lines)[0]), WithoutTrailingBlanks((*lines)[1])};
}

// ---------------------------------------------------------------------------
// Records

std::optional<std::vector<std::string>> Converter_READ_Records(const std::string& path) {
  std::string buffer;
  std::optional<std::string_view> bytes = FileBytes(path, buffer);
  if (!bytes) return std::nullopt;
  return SplitRecords(*bytes);
}

std::string FixedRecord(std::string_view line, std::size_t width) {
  std::string record(line.substr(0, width));
  record.resize(width, ' ');
  return record;
}

std::string Columns(std::string_view record, std::size_t first, std::size_t last) {
  const std::size_t width = last - first + 1;
  return FixedRecord(first - 1 < record.size() ? record.substr(first - 1) : std::string_view(), width);
}

std::size_t LastNonBlank(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? 0 : last + 1;
}

bool IsBlank(std::string_view text) { return LastNonBlank(text) == 0; }

std::string_view UpToLastNonBlank(std::string_view text) { return text.substr(0, LastNonBlank(text)); }

std::string RemovePlusSigns(std::string_view station) {
  std::string text;
  text.reserve(station.size());
  for (char c : station) {
    if (c != '+') text.push_back(c);
  }
  text.resize(station.size(), ' ');
  return text;
}

// ---------------------------------------------------------------------------
// Numbers

bool Converter_READ_Number(std::string_view text, double& target) {
  const std::optional<std::string_view> item = FirstItem(text);
  if (!item) return false;

  // Check the whole item first, so nothing is stored from a partial number, and
  // gather the form std::from_chars reads: no "+" sign, "e" for the exponent.
  std::string number;
  std::size_t i = 0;
  const std::string_view s = *item;
  if (s[i] == '+' || s[i] == '-') {
    if (s[i] == '-') number.push_back('-');
    ++i;
  }
  int mantissaDigits = 0;
  int digitsBeforePoint = 0;
  int leadingZeros = 0;  // zeros before the first significant digit
  bool seenPoint = false;
  bool seenSignificant = false;
  for (; i < s.size() && (IsDigit(s[i]) || (s[i] == '.' && !seenPoint)); ++i) {
    if (s[i] == '.') {
      seenPoint = true;
    } else {
      ++mantissaDigits;
      if (!seenPoint) ++digitsBeforePoint;
      if (s[i] != '0') seenSignificant = true;
      if (!seenSignificant) ++leadingZeros;
    }
    number.push_back(s[i]);
  }
  if (mantissaDigits == 0) return false;
  long exponent = 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    number.push_back('e');
    ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      negative = s[i] == '-';
      if (negative) number.push_back('-');
      ++i;
    }
    const std::size_t firstExponentDigit = i;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
      number.push_back(s[i]);
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (i == firstExponentDigit) return false;
    if (negative) exponent = -exponent;
  }
  if (i != s.size()) return false;

  double value = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (end != number.data() + number.size()) return false;
  if (error == std::errc::result_out_of_range) {
    // Too small for a double reads as zero; too large does not convert.
    const long magnitude = static_cast<long>(digitsBeforePoint) - leadingZeros + exponent;
    if (!seenSignificant || magnitude < 0) {
      value = number.front() == '-' ? -0.0 : 0.0;
    } else {
      return false;
    }
  } else if (error != std::errc()) {
    return false;
  }
  target = value;
  return true;
}

bool Converter_READ_WholeNumber(std::string_view text, int& target) {
  const std::optional<std::string_view> item = FirstItem(text);
  if (!item) return false;
  std::string_view s = *item;
  std::string number;
  if (s.front() == '+' || s.front() == '-') {
    if (s.front() == '-') number.push_back('-');
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  for (char c : s) {
    if (!IsDigit(c)) return false;
  }
  number += s;
  int value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return false;
  target = value;
  return true;
}

std::string Converter_FORMAT_Value(double value) {
  const std::string overflow(kValueField, '*');
  if (!std::isfinite(value)) return overflow;

  // The value at 15 significant digits: "d.dddddddddddddde+XX".
  std::array<char, 40> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), std::chars_format::scientific, 14);
  const std::string_view scientific(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  const std::size_t e = scientific.find('e');
  std::string digits = std::string(scientific.substr(0, 1)) + std::string(scientific.substr(2, e - 2));
  int exponent = 0;
  std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1),
                  scientific.data() + scientific.size(), exponent);

  // Lay the digits out around the point.
  std::string intPart;
  std::string fracPart;
  if (exponent >= 0) {
    const std::size_t intLength = static_cast<std::size_t>(exponent) + 1;
    if (intLength >= digits.size()) {
      intPart = digits + std::string(intLength - digits.size(), '0');
    } else {
      intPart = digits.substr(0, intLength);
      fracPart = digits.substr(intLength);
    }
  } else {
    intPart = "0";
    fracPart = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }

  // Round half away from zero at the fourth decimal.
  const std::size_t decimals = kValueDecimals;
  const bool roundUp = fracPart.size() > decimals && fracPart[decimals] >= '5';
  fracPart.resize(decimals, '0');
  std::string all = intPart + fracPart;
  if (roundUp) {
    std::size_t i = all.size();
    while (i > 0 && all[i - 1] == '9') all[--i] = '0';
    if (i > 0) {
      ++all[i - 1];
    } else {
      all.insert(all.begin(), '1');
    }
  }
  intPart = all.substr(0, all.size() - decimals);
  fracPart = all.substr(all.size() - decimals);
  const std::size_t firstNonZero = intPart.find_first_not_of('0');
  intPart = firstNonZero == std::string::npos ? "" : intPart.substr(firstNonZero);
  const bool isZero = intPart.empty() && fracPart.find_first_not_of('0') == std::string::npos;

  std::string text = (value < 0 && !isZero) ? "-" : "";
  text += intPart;
  text += '.';
  text += fracPart;
  return text.size() > kValueField ? overflow : text;
}

// ---------------------------------------------------------------------------
// Output records

void Converter_WRITE_TagValue(RecordWriter& out, std::string_view tag, double value) {
  std::string record(tag);
  record += Converter_FORMAT_Value(value);
  out.Write(record);
}

void Converter_WRITE_Station(RecordWriter& out, std::string_view station) {
  if (IsBlank(station)) return;
  std::string record = "ST:";
  record += UpToLastNonBlank(station);
  out.Write(record);
}

ConverterOutputFile::~ConverterOutputFile() {
  if (fd_ >= 0) {
    ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
  }
}

bool ConverterOutputFile::Open(const std::string& path) {
  if (fd_ >= 0 || IsBlank(path)) return false;
  const std::optional<FileToWrite> file = FileToReplace(path);
  if (!file) return false;
  // Where the file system allows, the new file has no name until the commit
  // gives it one, so that a run killed while writing leaves nothing behind; it
  // could not be linked in without the system's view of open files.  Elsewhere
  // it is a named temporary file.
  const std::string folder = FolderOf(file->path);
  temp_.clear();
  fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd_ >= 0 && ::access(DescriptorPath(fd_).c_str(), F_OK) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (fd_ < 0) {
    std::string pattern = folder + "/" + kTemporaryPrefix + "XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) return false;
    temp_ = pattern;
  }
  target_ = file->path;
  // The mode, owner and group of the file it replaces where the process may (a
  // member of the file's group keeps the group), or the mode a newly created
  // file would have.
  mode_t mode;
  if (file->exists) {
    const struct stat& st = file->status;
    mode = st.st_mode & 07777;
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
      if (::fchown(fd_, st.st_uid, st.st_gid) != 0)
        (void)::fchown(fd_, static_cast<uid_t>(-1), st.st_gid);
    }
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd_, mode);
  return true;
}

bool ConverterOutputFile::Commit(const std::vector<std::string>& records) {
  if (fd_ < 0) return false;
  if (records.empty()) {
    ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
    fd_ = -1;
    return true;
  }
  std::string bytes;
  for (const std::string& record : records) {
    bytes += record;
    bytes += "\r\n";
  }
  bool ok = WriteAll(fd_, bytes) && ::fsync(fd_) == 0;
  // An unnamed file gets its name only now that it is whole.
  if (ok && temp_.empty()) ok = NameReplacement(fd_, FolderOf(target_), temp_);
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok && !temp_.empty()) ::unlink(temp_.c_str());
  return ok;
}

// ---------------------------------------------------------------------------
// Console

void StandardConsole::Say(std::string_view line) { std::cout << line << '\n' << std::flush; }

void StandardConsole::WaitForEnter() {
  std::string line;
  std::getline(std::cin, line);
}

int Converter_RUN_Program(ConverterConsole& console,
                          const std::function<int(ConverterConsole&)>& program) {
  try {
    return program(console);
  } catch (const std::bad_alloc&) {
    // Every output file of the run was left on the way out, uncommitted.
    console.Say(kNotEnoughMemory);
    return kConverterFailed;
  }
}

void Converter_START_Program() { std::signal(SIGXFSZ, SIG_IGN); }

// ---------------------------------------------------------------------------
// Files and geometry

std::string FileNameOfPath(std::string_view path) {
  const std::string_view text = UpToLastNonBlank(path);
  // Separators are looked for from the next-to-last character down to the second.
  for (std::size_t i = text.size() >= 2 ? text.size() - 2 : 0; i >= 1; --i) {
    const char c = text[i];
    if (c == '/' || c == '\\' || c == ':') return std::string(text.substr(i + 1));
  }
  return std::string(text);
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

double Distance(PlanePoint a, PlanePoint b) { return std::hypot(b.X - a.X, b.Y - a.Y); }

double Direction(PlanePoint from, PlanePoint to) { return std::atan2(to.X - from.X, to.Y - from.Y); }

bool Alignment_READ_Group(const std::vector<std::string>& records, std::size_t& next,
                          std::size_t& groupLine, AlignmentGroup& group,
                          const std::function<void(const std::string&)>& other) {
  group.Line = groupLine;
  while (next < records.size()) {
    const std::string record = FixedRecord(records[next++], kRecordWidth);
    const std::string_view tag = std::string_view(record).substr(0, 3);
    if (tag == "AC:") {
      groupLine = next;
      return true;
    }
    if (!IsBlank(record)) group.HasContent = true;
    if (tag == "ST:") {
      group.Station = Columns(record, 4, 28);
    } else if (tag == "XC:") {
      Converter_READ_Number(Columns(record, 4, 25), group.Position.X);
    } else if (tag == "YC:") {
      Converter_READ_Number(Columns(record, 4, 25), group.Position.Y);
    } else if (tag == "RA:") {
      Converter_READ_Number(Columns(record, 4, 25), group.Radius);
    } else if (tag == "SI:") {
      group.Code = Columns(record, 4, 5);
    } else if (other) {
      other(record);
    }
  }
  return false;
}

std::string LineOfFile(std::size_t line, const std::string& fileName) {
  return "LINE " + std::to_string(line) + " OF " + fileName;
}

// ---------------------------------------------------------------------------
// Points of the alignment conversions

void InsertInGroupOrder(std::vector<PlainPoint>& points, PlainPoint point) {
  auto at = points.end();
  while (at != points.begin() && std::prev(at)->Group > point.Group) --at;
  points.insert(at, std::move(point));
}

void Alignment_WRITE_Point(RecordWriter& out, PlainPoint& point, std::vector<CarriedRecord>& carried,
                           const std::vector<std::string_view>& marks) {
  out.Write("AC:OS");
  for (std::string_view mark : marks) out.Write(mark);
  Converter_WRITE_TagValue(out, "YC:", point.Position.Y);
  Converter_WRITE_TagValue(out, "XC:", point.Position.X);
  Converter_WRITE_Station(out, point.Station);
  // The records are in reading order, so those of one group stand together.
  struct ByGroup {
    bool operator()(const CarriedRecord& record, int group) const { return record.Group < group; }
    bool operator()(int group, const CarriedRecord& record) const { return group < record.Group; }
  };
  const auto [first, last] =
      std::equal_range(carried.begin(), carried.end(), point.Group, ByGroup{});
  for (auto it = first; it != last; ++it) {
    CarriedRecord& record = *it;
    if (record.Used) continue;
    record.Used = true;
    // Shorter records are a tag alone or blank: nothing to carry.
    if (LastNonBlank(record.Record) >= 4) out.Write(UpToLastNonBlank(record.Record));
  }
  point.Written = true;
}

// ---------------------------------------------------------------------------
// A whole run of VTX2ARC or ARC2VTX

int Converter_RUN_AlignmentJob(ConverterConsole& console, const AlignmentJobTexts& texts,
                               const AlignmentConversion& convert) {
  const auto end = [&](const char* message, int status) {
    if (message != nullptr) console.Say(message);
    console.Say(texts.Stop);
    return status;
  };

  const std::optional<ConverterJob> job = Converter_READ_JobFile();
  if (!job) return end(kJobFileIncomplete, kConverterFailed);
  const std::optional<std::vector<std::string>> records = Converter_READ_Records(job->InputPath);
  if (!records) return end(texts.InputNotFound, kConverterFailed);
  if (SameFile(job->InputPath, job->OutputPath)) return end(kInvalidFileName, kConverterFailed);
  ConverterOutputFile output;
  if (!output.Open(job->OutputPath)) return end(kInvalidFileName, kConverterFailed);

  RecordWriter out;
  const bool converted = convert(*records, FileNameOfPath(job->InputPath), out, console);
  if (!converted) console.Say(texts.NoInformation);
  if (!output.Commit(out.Lines)) return end(kInvalidFileName, kConverterFailed);
  return converted ? end(texts.Success, kConverterSucceeded) : end(nullptr, kConverterFailed);
}

}  // namespace marquill

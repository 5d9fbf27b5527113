#include "platform/text_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/app_info.h"
#include "platform/encoding.h"

namespace marquill::platform {

namespace {

constexpr std::size_t kWriteBufferSize = 1 << 20;
constexpr std::size_t kReadBlockSize = 1 << 20;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Bytes read into `data`, 0 at the end of the file, -1 when reading fails; a
// read interrupted by a signal is tried again.
ssize_t ReadSome(int fd, char* data, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, data, size);
    if (n >= 0 || errno != EINTR) return n;
  }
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

// The names of a path from its start; "." and empty names left out.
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
  // `names` is kept last name first, so that the next one is taken from the back.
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

// Gives the replacement the mode a newly created file would have, or the mode,
// owner and group of the file it replaces.  Only a privileged process may give a
// file away; a member of the file's group may still keep the group, so those who
// share the folder keep their access.
void TakeOverModeAndOwner(int fd, const FileToWrite& file) {
  if (file.exists) {
    const struct stat& st = file.status;
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
      if (::fchown(fd, st.st_uid, st.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    }
    ::fchmod(fd, st.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
}

constexpr const char* kTemporaryPrefix = ".marquill-";

// The path under which the system shows an open file, for linking it in.
std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Creates the file that will replace `file`, in the same folder.  Where the file
// system allows, the file has no name until the commit gives it one, so that a
// process killed while writing leaves nothing behind; elsewhere it is a named
// temporary file, whose path goes to `tempPath`.  The descriptor, or -1.
int CreateReplacementBeside(const FileToWrite& file, std::string& tempPath) {
  const std::string folder = FolderOf(file.path);
  tempPath.clear();
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  // Without the system's view of open files the unnamed file could not be
  // linked in at the end.
  if (fd >= 0 && ::access(DescriptorPath(fd).c_str(), F_OK) != 0) {
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) {
    std::string pattern = folder + "/" + kTemporaryPrefix + "XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    tempPath = pattern;
  }
  TakeOverModeAndOwner(fd, file);
  return fd;
}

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

// The blocks a file is read in: a small file takes room for itself only (and
// a byte more, to see its end in the first read).
std::size_t ReadBlockSizeFor(const struct stat& st) {
  constexpr std::size_t kSmallest = 4096;
  const auto size = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1;
  return std::clamp(size, kSmallest, kReadBlockSize);
}

// A descriptor for reading the file, -1 when it cannot be opened or is not a
// regular file; `st` gets its status.  A pipe would keep the open waiting for a
// writer that may never come, and a device may give bytes for ever.  The status
// is looked at first, so that no device is even opened; the open itself does not
// wait, in case the name became a pipe in between, and then decides on what it
// opened.
int OpenToRead(const std::string& path, struct stat& st) {
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Moves the descriptor, just opened, past a UTF-8 mark at the start of the file;
// false when the file cannot be read.  Read where it stands, so that nothing
// after it has to be moved: a survey file may be hundreds of megabytes.
bool SkipUtf8Mark(int fd) {
  char head[kUtf8Mark.size()];
  std::size_t got = 0;
  while (got < sizeof head) {
    const ssize_t n = ::pread(fd, head + got, sizeof head - got, static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;  // too short to hold the mark
    got += static_cast<std::size_t>(n);
  }
  if (std::string_view(head, sizeof head) != kUtf8Mark) return true;
  return ::lseek(fd, static_cast<off_t>(sizeof head), SEEK_SET) == static_cast<off_t>(sizeof head);
}

// OpenToRead for a text file: the descriptor stands after a UTF-8 mark at the
// start of the file.
int OpenTextToRead(const std::string& path, struct stat& st) {
  const int fd = OpenToRead(path, st);
  if (fd >= 0 && !SkipUtf8Mark(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The rest of the file from where the descriptor stands, which it closes;
// nothing when reading fails.
std::optional<std::string> ReadToEnd(int fd, const struct stat& st) {
  // Closed on every way out, a lack of memory for the bytes too.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  std::string bytes;
  // Small pages: a block advised for large ones waits at its first touch while
  // the system gathers them, which took a whole-file read of 60 MB from some
  // 35 ms to some 180.
  if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = ReadSome(fd, chunk, sizeof chunk);
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return bytes;
}

// The one mapping a bus error may come from (another program made the file
// shorter, and its last pages are gone), and what is said then.  The handler
// may only write and end: no message box, no allocation.
struct GuardedMapping {
  const char* begin = nullptr;
  const char* end = nullptr;
  char message[600] = {};
  std::size_t length = 0;
};
GuardedMapping guardedMapping;
std::atomic<bool> mappingGuarded{false};
struct sigaction busActionBefore {};

void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto* at = static_cast<const char*>(info->si_addr);
  if (mappingGuarded.load() && at >= guardedMapping.begin && at < guardedMapping.end) {
    const ssize_t written = ::write(STDERR_FILENO, guardedMapping.message, guardedMapping.length);
    (void)written;
    ::_exit(1);
  }
  // Not the file's: the fault goes as it would have gone without this handler.
  if ((busActionBefore.sa_flags & SA_SIGINFO) != 0 && busActionBefore.sa_sigaction != nullptr) {
    busActionBefore.sa_sigaction(signal, info, context);
    return;
  }
  ::sigaction(SIGBUS, &busActionBefore, nullptr);
}

void GuardMapping(const char* begin, std::size_t size, const std::string& path) {
  std::string message = ConsoleText(std::string("[") + kAppTitle + " Error] The file '" + path +
                                    "' was changed while it was read.\n");
  if (message.size() > sizeof guardedMapping.message) {
    // Cut where a character begins, and the line still ends.
    std::size_t cut = sizeof guardedMapping.message - 1;
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
    message.resize(cut);
    message += '\n';
  }
  guardedMapping.length = message.size();
  std::memcpy(guardedMapping.message, message.data(), guardedMapping.length);
  guardedMapping.begin = begin;
  guardedMapping.end = begin + size;
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGBUS, &action, &busActionBefore) == 0;
  }();
  (void)installed;
  mappingGuarded.store(true);
}

FileStamp StampOfStat(const struct stat& st) {
  FileStamp stamp;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::int64_t>(st.st_size);
  stamp.seconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  stamp.nanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  return stamp;
}

}  // namespace

std::optional<FileStamp> StampOfFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return StampOfStat(st);
}

MappedTextFile::~MappedTextFile() {
  Close();
}

void MappedTextFile::Close() {
  if (map_ != nullptr) {
    mappingGuarded.store(false);
    ::munmap(map_, mapSize_);
  }
  map_ = nullptr;
  mapSize_ = 0;
  read_ = {};
  text_ = {};
}

std::string_view MappedTextFile::Bytes() const {
  return map_ != nullptr ? std::string_view(static_cast<const char*>(map_), mapSize_) : text_;
}

bool MappedTextFile::Open(const std::string& path) {
  Close();
  stamp_ = {};
  struct stat st {};
  const int fd = OpenTextToRead(path, st);
  if (fd < 0) return false;
  stamp_ = StampOfStat(st);
  const off_t start = ::lseek(fd, 0, SEEK_CUR);  // past a UTF-8 mark
  const auto size = static_cast<std::size_t>(st.st_size);
  // One mapping is guarded at a time; another is read instead.
  if (start >= 0 && st.st_size > start && !mappingGuarded.load()) {
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (map != MAP_FAILED) {
      ::close(fd);
      map_ = map;
      mapSize_ = size;
      text_ = std::string_view(static_cast<const char*>(map), size)
                  .substr(static_cast<std::size_t>(start));
      GuardMapping(static_cast<const char*>(map), size, path);
      return true;
    }
  }
  std::optional<std::string> bytes = ReadToEnd(fd, st);
  if (!bytes) return false;
  read_ = std::move(*bytes);
  text_ = read_;
  return true;
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
  struct stat st {};
  const int fd = OpenToRead(path, st);
  if (fd < 0) return std::nullopt;
  return ReadToEnd(fd, st);
}

std::optional<std::string> ReadTextBytes(const std::string& path) {
  struct stat st {};
  const int fd = OpenTextToRead(path, st);
  if (fd < 0) return std::nullopt;
  return ReadToEnd(fd, st);
}

namespace {

// Where the first CR or LF at or after `from` stands, or `size` when there is
// none.  Eight bytes at a time: a file of a million lines spends most of its
// reading in the search for line ends.
std::size_t FindLineEnd(const char* bytes, std::size_t from, std::size_t size) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  std::size_t i = from;
  for (; size - i >= 8; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    // A byte of `cr` or `lf` is zero where the text has that byte; the lowest
    // byte flagged is the first such byte (flags above it may be false ones).
    const std::uint64_t cr = word ^ (kOnes * '\r');
    const std::uint64_t lf = word ^ (kOnes * '\n');
    const std::uint64_t found = (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs;
    if (found != 0) {
      if constexpr (std::endian::native == std::endian::little) {
        return i + static_cast<std::size_t>(std::countr_zero(found)) / 8;
      } else {
        break;  // the bytes below finish the search one by one
      }
    }
  }
  while (i < size && bytes[i] != '\r' && bytes[i] != '\n') ++i;
  return i;
}

// The high bit of each byte of `word` that is zero, and of no other byte.
[[gnu::always_inline]] inline std::uint64_t ZeroBytes(std::uint64_t word) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  return ~(((word & kLow7) + kLow7) | word | kLow7);
}

}  // namespace

std::size_t CountLines(std::string_view bytes) {
  // Each LF ends a line, and each CR that no LF follows.  Eight bytes at a time
  // (a request of a million lines is counted before it is read): the bytes that
  // end a line are counted in the eight lanes of one word, for at most 255 words
  // so that no lane overflows, then summed across.
  const std::size_t size = bytes.size();
  if (size == 0) return 0;
  const char* const data = bytes.data();
  std::size_t ends = 0;
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kLineFeeds = 0x0A0A0A0A0A0A0A0Au;
    constexpr std::uint64_t kReturns = 0x0D0D0D0D0D0D0D0Du;
    constexpr std::uint64_t kLowBytes = 0x00FF00FF00FF00FFu;
    // Each word is looked at with the byte after it, which tells a CR LF.
    while (size - 1 - i >= 8) {
      std::uint64_t lanes = 0;
      for (int words = 0; words < 255 && size - 1 - i >= 8; ++words, i += 8) {
        std::uint64_t word;
        std::uint64_t next;
        std::memcpy(&word, data + i, sizeof word);
        std::memcpy(&next, data + i + 1, sizeof next);
        const std::uint64_t lineEnds = ZeroBytes(word ^ kLineFeeds) |
                                       (ZeroBytes(word ^ kReturns) & ~ZeroBytes(next ^ kLineFeeds));
        lanes += lineEnds >> 7;
      }
      const std::uint64_t pairs = (lanes & kLowBytes) + ((lanes >> 8) & kLowBytes);
      ends += static_cast<std::size_t>((pairs * 0x0001000100010001u) >> 48);
    }
  }
  for (; i + 1 < size; ++i) {
    ends +=
        static_cast<std::size_t>((data[i] == '\n') | ((data[i] == '\r') & (data[i + 1] != '\n')));
  }
  // The last byte ends the last line, or the last line has no end: one line either way.
  return ends + 1;
}

bool LineCursor::Next(std::string_view& line) {
  const std::size_t size = bytes_.size();
  const std::size_t start = position_;
  if (start >= size) return false;
  std::size_t i = FindLineEnd(bytes_.data(), start, size);
  line = bytes_.substr(start, i - start);
  if (skipMarks_) {
    line = WithoutLeadingMarks(line);
    // Marks and nothing after them end the text (an empty file joined last), as
    // a mark alone is no line at the start of a file.
    if (line.empty() && i == size) {
      position_ = size;
      return false;
    }
  }
  // CR LF is one line end; a lone CR or LF is one too.
  if (i < size && bytes_[i] == '\r' && i + 1 < size && bytes_[i + 1] == '\n') ++i;
  position_ = i + 1;
  return true;
}

FileLineReader::FileLineReader(const std::string& path, LineMarks marks)
    : path_(path), skipMarks_(marks == LineMarks::Skipped) {}

FileLineReader::~FileLineReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileLineReader::Open() {
  if (fd_ >= 0) return true;
  struct stat st {};
  fd_ = OpenTextToRead(path_, st);
  if (fd_ < 0) return false;
  buffer_.resize(ReadBlockSizeFor(st));
  return true;
}

bool FileLineReader::Refill() {
  if (fd_ < 0 || atEnd_) return false;
  std::memmove(buffer_.data(), buffer_.data() + position_, end_ - position_);
  end_ -= position_;
  position_ = 0;
  // A line longer than the block: the block grows to hold it.
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  const ssize_t n = ReadSome(fd_, buffer_.data() + end_, buffer_.size() - end_);
  if (n <= 0) {
    if (n < 0) failed_ = true;
    atEnd_ = true;
    return false;
  }
  end_ += static_cast<std::size_t>(n);
  return true;
}

bool FileLineReader::Next(std::string_view& line) {
  if (failed_) return false;
  for (;;) {
    const std::string_view rest(buffer_.data() + position_, end_ - position_);
    const std::size_t at = FindLineEnd(rest.data(), 0, rest.size());
    // A CR at the end of what was read may be the first half of a CR LF.
    const bool complete = at < rest.size() && (rest[at] == '\n' || at + 1 < rest.size() || atEnd_);
    if (complete) {
      line = rest.substr(0, at);
      if (skipMarks_) line = WithoutLeadingMarks(line);
      const bool crLf = rest[at] == '\r' && at + 1 < rest.size() && rest[at + 1] == '\n';
      position_ += at + (crLf ? 2 : 1);
      return true;
    }
    if (!Refill()) {
      if (failed_) return false;
      // The last line needs no end; a CR left waiting ends it now.
      const std::string_view last(buffer_.data() + position_, end_ - position_);
      if (last.empty()) return false;
      const std::size_t cr = last.find('\r');
      line = last.substr(0, cr);
      position_ += cr == std::string_view::npos ? last.size() : cr + 1;
      if (skipMarks_) {
        line = WithoutLeadingMarks(line);
        // As in LineCursor: marks without a line end after them are no line.
        if (line.empty() && cr == std::string_view::npos) return false;
      }
      return true;
    }
  }
}

std::optional<std::size_t> CountLinesStartingWith(const std::string& path, std::string_view start,
                                                  LineMarks marks) {
  if (start.empty()) return std::nullopt;
  struct stat st {};
  const int fd = OpenTextToRead(path, st);
  if (fd < 0) return std::nullopt;
  const bool skipMarks = marks == LineMarks::Skipped;
  // Each block is searched after the last bytes of the one before it, so that a
  // line start split between two blocks is found.  Those bytes are one fewer
  // than a match would take, plus the byte before them, which tells a line
  // start, plus a mark that may stand between.
  const std::size_t context = start.size() + (skipMarks ? kUtf8Mark.size() : 0);
  const std::size_t block = ReadBlockSizeFor(st);
  std::string buffer(block + context, '\0');
  std::size_t kept = 0;
  std::size_t count = 0;
  for (;;) {
    const ssize_t n = ReadSome(fd, buffer.data() + kept, block);
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    const std::size_t size = kept + static_cast<std::size_t>(n);
    const std::string_view bytes(buffer.data(), size);
    // A match that lies within the kept bytes was found in the block before.
    const std::size_t from = kept >= start.size() ? kept - start.size() + 1 : 0;
    for (std::size_t at = bytes.find(start, from); at != std::string_view::npos;
         at = bytes.find(start, at + 1)) {
      std::size_t lineStart = at;
      if (skipMarks) {
        while (lineStart >= kUtf8Mark.size() &&
               bytes.substr(lineStart - kUtf8Mark.size(), kUtf8Mark.size()) == kUtf8Mark) {
          lineStart -= kUtf8Mark.size();
        }
      }
      // At 0 the file starts, or marks reach back past the kept bytes, so that
      // what stood before them is gone: the line counts, as an upper bound.
      // The kept bytes may also begin inside a mark, cut by the edge of the
      // block before: the tail of a mark there reaches back past them as well.
      // Nothing else is found at 0 after the first block.
      const bool cutMark = skipMarks && kept > 0 && lineStart < kUtf8Mark.size() &&
                           kUtf8Mark.ends_with(bytes.substr(0, lineStart));
      if (lineStart == 0 || cutMark || bytes[lineStart - 1] == '\r' ||
          bytes[lineStart - 1] == '\n') {
        ++count;
      }
    }
    const std::size_t keep = std::min(size, context);
    std::memmove(buffer.data(), buffer.data() + size - keep, keep);
    kept = keep;
  }
  ::close(fd);
  return count;
}

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  LineCursor cursor(bytes);
  std::string_view line;
  while (cursor.Next(line)) lines.emplace_back(line);
  return lines;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) {
  std::optional<std::string> bytes = ReadTextBytes(path);
  if (!bytes) return std::nullopt;
  return SplitLines(*bytes);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

TextFileWriter::TextFileWriter(std::string targetPath) : target_(std::move(targetPath)) {}

TextFileWriter::~TextFileWriter() {
  if (fd_ >= 0) {
    ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
  }
}

bool TextFileWriter::Open() {
  if (fd_ >= 0) return true;
  const std::optional<FileToWrite> written = FileToReplace(target_);
  if (!written) return false;
  fd_ = CreateReplacementBeside(*written, temp_);
  if (fd_ < 0) return false;
  written_ = written->path;
  return true;
}

void TextFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0 || failed_) {
    failed_ = true;
    return;
  }
  // The buffer grows with what is written, up to its size: a small file never
  // takes the room of a large one.  A block that fills it alone goes out as it is.
  if (buffer_.empty() && bytes.size() >= kWriteBufferSize) {
    PassOn(bytes);
    return;
  }
  buffer_.append(bytes);
  if (buffer_.size() >= kWriteBufferSize) Flush();
}

void TextFileWriter::PassOn(std::string_view bytes) {
  if (!WriteAll(fd_, bytes.data(), bytes.size())) {
    failed_ = true;
    return;
  }
  // The disk may start on a large file's blocks while the rest is still being
  // laid out, so that the sync of the commit has little left to wait for.  Only
  // a hint: the commit's sync is what makes the file safe.
  ::sync_file_range(fd_, static_cast<off_t>(passedOn_), static_cast<off_t>(bytes.size()),
                    SYNC_FILE_RANGE_WRITE);
  passedOn_ += bytes.size();
}

void TextFileWriter::WriteLine(std::string_view line) {
  Write(line);
  Write("\r\n");
}

bool TextFileWriter::Flush() {
  if (!buffer_.empty()) PassOn(buffer_);
  buffer_.clear();
  return !failed_;
}

bool TextFileWriter::Commit() {
  if (fd_ < 0) return false;
  bool ok = Flush() && ::fsync(fd_) == 0;
  // An unnamed file gets its name only now that it is whole.
  if (ok && temp_.empty()) ok = NameReplacement(fd_, FolderOf(written_), temp_);
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  if (ok) ok = ::rename(temp_.c_str(), written_.c_str()) == 0;
  if (!ok && !temp_.empty()) ::unlink(temp_.c_str());
  return ok;
}

bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
  TextFileWriter writer(path);
  if (!writer.Open()) return false;
  for (const std::string& line : lines) writer.WriteLine(line);
  return writer.Commit();
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
  TextFileWriter writer(path);
  if (!writer.Open()) return false;
  writer.Write(bytes);
  return writer.Commit();
}

}  // namespace marquill::platform

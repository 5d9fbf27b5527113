#include "platform/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/memory.h"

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

// The file a write to `path` replaces: the path itself, or the file a symbolic
// link there names (through every link on the way).  Nothing when the user may
// not write that file (read-only, or another user's) or the path names a folder.
std::optional<std::string> FileToReplace(const std::string& path) {
  // A link names the file the user means: that file is replaced, the link stays.
  // Forty links deep is the system's own limit for a path.
  std::string file = path;
  for (int depth = 0;; ++depth) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) {
      // Nothing there yet: the file is created.  Any other failure (a folder that
      // cannot be searched, a name too long) is a file that cannot be written.
      if (errno == ENOENT) return file;
      return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) return std::nullopt;
    if (!S_ISLNK(st.st_mode)) break;
    if (depth == 40) return std::nullopt;
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(file.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return std::nullopt;
    link.resize(static_cast<std::size_t>(n));
    file = link.front() == '/' ? link : FolderOf(file) + "/" + link;
  }
  // Whoever may not write the file may not replace it either, although the folder
  // would let the rename through: a read-only file, or another user's.
  if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return std::nullopt;
  return file;
}

// Creates the temporary file that will replace `file`, in the same folder; its
// path goes to `tempPath`.  The descriptor, or -1.
int CreateReplacementBeside(const std::string& file, std::string& tempPath) {
  std::string pattern = FolderOf(file) + "/.marquill-XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  tempPath = pattern;
  // mkstemp makes the file private; give it the mode a newly created file would
  // have, or the mode, owner and group of the file it replaces.  Only a privileged
  // process may give a file away; a member of the file's group may still keep
  // the group, so those who share the folder keep their access.
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0) {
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
  return fd;
}

// The blocks a file is read in: a small file takes room for itself only (and
// a byte more, to see its end in the first read).
std::size_t ReadBlockSizeFor(const struct stat& st) {
  constexpr std::size_t kSmallest = 4096;
  const auto size = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1;
  return std::clamp(size, kSmallest, kReadBlockSize);
}

// A descriptor for reading the file, -1 when it cannot be opened or is a folder;
// `st` gets its status.
int OpenToRead(const std::string& path, struct stat& st) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path) {
  struct stat st {};
  const int fd = OpenToRead(path, st);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  if (st.st_size > 0) {
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    PreferLargePages(bytes.data(), bytes.capacity());
  }
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = ReadSome(fd, chunk, sizeof chunk);
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

bool LineCursor::Next(std::string_view& line) {
  const std::size_t size = bytes_.size();
  const std::size_t start = position_;
  if (start >= size) return false;
  std::size_t i = start;
  while (i < size && bytes_[i] != '\r' && bytes_[i] != '\n') ++i;
  line = bytes_.substr(start, i - start);
  // CR LF is one line end; a lone CR or LF is one too.
  if (i < size && bytes_[i] == '\r' && i + 1 < size && bytes_[i + 1] == '\n') ++i;
  position_ = i + 1;
  return true;
}

FileLineReader::FileLineReader(const std::string& path) : path_(path) {}

FileLineReader::~FileLineReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileLineReader::Open() {
  if (fd_ >= 0) return true;
  struct stat st {};
  fd_ = OpenToRead(path_, st);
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
    // Lines are short: a plain loop beats a search for either of two bytes.
    std::size_t at = 0;
    while (at < rest.size() && rest[at] != '\r' && rest[at] != '\n') ++at;
    // A CR at the end of what was read may be the first half of a CR LF.
    const bool complete = at < rest.size() && (rest[at] == '\n' || at + 1 < rest.size() || atEnd_);
    if (complete) {
      line = rest.substr(0, at);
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
      return true;
    }
  }
}

std::optional<std::size_t> CountLinesStartingWith(const std::string& path, std::string_view start) {
  if (start.empty()) return std::nullopt;
  struct stat st {};
  const int fd = OpenToRead(path, st);
  if (fd < 0) return std::nullopt;
  // Each block is searched after the last bytes of the one before it, so that a
  // line start split between two blocks is found.  Those bytes are one fewer
  // than a match would take, plus the byte before them, which tells a line start.
  const std::size_t block = ReadBlockSizeFor(st);
  std::string buffer(block + start.size(), '\0');
  std::size_t kept = 0;
  bool keptFileStart = true;  // the buffer begins with the file's first byte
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
    // A match at 0 was found in the block before, unless the buffer begins the file.
    for (std::size_t at = bytes.find(start, keptFileStart ? 0 : 1); at != std::string_view::npos;
         at = bytes.find(start, at + 1)) {
      if (at == 0 ? keptFileStart : (bytes[at - 1] == '\r' || bytes[at - 1] == '\n')) ++count;
    }
    const std::size_t keep = std::min(size, start.size());
    std::memmove(buffer.data(), buffer.data() + size - keep, keep);
    keptFileStart = keptFileStart && keep == size;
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
  std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  return SplitLines(*bytes);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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
    ::unlink(temp_.c_str());
  }
}

bool TextFileWriter::Open() {
  if (fd_ >= 0) return true;
  if (target_.empty()) return false;
  const std::optional<std::string> written = FileToReplace(target_);
  if (!written) return false;
  fd_ = CreateReplacementBeside(*written, temp_);
  if (fd_ < 0) return false;
  written_ = *written;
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
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  if (ok) ok = ::rename(temp_.c_str(), written_.c_str()) == 0;
  if (!ok) ::unlink(temp_.c_str());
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

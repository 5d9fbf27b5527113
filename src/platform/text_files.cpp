#include "platform/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/memory.h"

namespace marquill::platform {

namespace {

constexpr std::size_t kWriteBufferSize = 1 << 20;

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

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  if (st.st_size > 0) {
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    PreferLargePages(bytes.data(), bytes.capacity());
  }
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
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
  if (target_.empty() || FolderExists(target_)) return false;
  std::string pattern = FolderOf(target_) + "/.marquill-XXXXXX";
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) return false;
  temp_ = pattern;
  // mkstemp makes the file private; give it the mode a newly created file would
  // have, or the mode of the file it replaces.
  struct stat st {};
  mode_t mode;
  if (::stat(target_.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd_, mode);
  buffer_.reserve(kWriteBufferSize);
  return true;
}

void TextFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0 || failed_) {
    failed_ = true;
    return;
  }
  buffer_.append(bytes);
  if (buffer_.size() >= kWriteBufferSize) Flush();
}

void TextFileWriter::WriteLine(std::string_view line) {
  Write(line);
  Write("\r\n");
}

bool TextFileWriter::Flush() {
  if (!buffer_.empty() && !WriteAll(fd_, buffer_.data(), buffer_.size())) failed_ = true;
  buffer_.clear();
  return !failed_;
}

bool TextFileWriter::Commit() {
  if (fd_ < 0) return false;
  bool ok = Flush() && ::fsync(fd_) == 0;
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  if (ok) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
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

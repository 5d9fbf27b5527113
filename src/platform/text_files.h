#pragma once
// Text files as the survey world has them: bytes of Windows-1252 text, read with
// any line end (CR LF, LF or a lone CR), written with CR LF.  Only regular files
// are read and replaced: never a pipe, a device or a folder.  A file is written to
// a temporary file in its own folder and renamed over the target only when every
// byte is out, so a failed write never leaves a half-written file and never
// destroys the one that was there.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marquill::platform {

// The mark a text editor may put before a file it saves as UTF-8.  It is not part
// of the file's first line: every reader of a text file here skips it (ReadTextBytes,
// ReadTextLines, FileLineReader, CountLinesStartingWith) at the very start of the
// file; the rest is read as Windows-1252 bytes.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// What a line reader does with UTF-8 marks at the start of a line after the
// first.  Files saved each with a mark and then joined (cat, copy /b) carry the
// next file's mark at the start of the line where that file begins.  Readers of
// survey and filter files skip them there as at the start of the file: there
// such bytes are never text, and a record behind them would not be recognised.
// Every other reader keeps them, for they are what the file holds: the text
// editor shows and saves a file byte for byte, a profile is written in place.
enum class LineMarks { Kept, Skipped };

// The line without the UTF-8 marks at its start.
inline std::string_view WithoutLeadingMarks(std::string_view line) {
  while (line.starts_with(kUtf8Mark)) line.remove_prefix(kUtf8Mark.size());
  return line;
}

// The whole file as bytes, as they are (a UTF-8 mark included); nothing when it
// cannot be opened or read, or is not a regular file.
std::optional<std::string> ReadFileBytes(const std::string& path);

// The bytes of a text file: ReadFileBytes without a UTF-8 mark at its start.
std::optional<std::string> ReadTextBytes(const std::string& path);

// What tells one state of a file from a later one without reading it: the file
// it is, its size, and the time of its last change to the nanosecond.  A file
// rewritten in place within one step of the file system's clock keeps its time,
// so a reader that reads the same bytes twice checks them again as well.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at `path` as it is now; nothing when nothing is there.
std::optional<FileStamp> StampOfFile(const std::string& path);

// The bytes of a text file as ReadTextBytes gives them, seen in the file itself,
// mapped into memory, for a large file that is read once: its pages are already
// in the system's cache, where a copy takes new memory a page at a time, and on
// a virtual machine whose host backs each new page as it is first touched that
// costs more than the reading.  Where the file cannot be mapped it is read into
// memory instead.  While a mapping is held, a file made shorter by another
// program ends this one with a message naming it and exit status 1, not with the
// system's bus error.
class MappedTextFile {
 public:
  MappedTextFile() = default;
  ~MappedTextFile();
  MappedTextFile(const MappedTextFile&) = delete;
  MappedTextFile& operator=(const MappedTextFile&) = delete;

  // False when the file cannot be opened or read, or is not a regular file.
  bool Open(const std::string& path);
  std::string_view Text() const { return text_; }
  // The file where it lies, a UTF-8 mark at its start included, which Text()
  // leaves out and ends: a reader that reads it again sees whether those bytes
  // are still a mark.  Text() where the file was read instead.
  std::string_view Bytes() const;
  // The file's stamp when it was opened, before a byte of it was read: a later
  // StampOfFile that differs tells of a change since.  Kept after Close.
  const FileStamp& Stamp() const { return stamp_; }
  // Lets go of the file; Text() is then empty.
  void Close();

 private:
  FileStamp stamp_;
  void* map_ = nullptr;
  std::size_t mapSize_ = 0;
  std::string read_;  // where the file could not be mapped
  std::string_view text_;
};

// The lines of a text, without their ends.  A final line end does not start
// another line; a text without any line end is one line (none when empty).
std::vector<std::string> SplitLines(std::string_view bytes);

// How many lines SplitLines gives for the text, counted without taking them apart.
std::size_t CountLines(std::string_view bytes);

// The lines of a text one by one, as SplitLines gives them, without copying them:
// for files too large to hold twice.  With LineMarks::Skipped a line begins after
// the UTF-8 marks at its start.
class LineCursor {
 public:
  explicit LineCursor(std::string_view bytes, LineMarks marks = LineMarks::Kept)
      : bytes_(bytes), skipMarks_(marks == LineMarks::Skipped) {}
  // The next line, a view into the text; false when none is left.
  bool Next(std::string_view& line);

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
  bool skipMarks_;
};

// The lines of a file one by one, as SplitLines gives them, read in blocks: for
// files too large to hold whole beside what is made of them.  A UTF-8 mark at
// the start of the file is skipped; with LineMarks::Skipped those at the start of
// every line too.
class FileLineReader {
 public:
  explicit FileLineReader(const std::string& path, LineMarks marks = LineMarks::Kept);
  ~FileLineReader();
  FileLineReader(const FileLineReader&) = delete;
  FileLineReader& operator=(const FileLineReader&) = delete;

  // False when the file cannot be opened, or is not a regular file.
  bool Open();
  // The next line, a view valid until the next call; false at the end of the
  // file or when reading fails (Failed() then tells which).
  bool Next(std::string_view& line);
  bool Failed() const { return failed_; }

 private:
  // Keeps the unread bytes and reads more after them; false when nothing more came.
  bool Refill();

  std::string path_;
  int fd_ = -1;
  std::string buffer_;
  std::size_t position_ = 0;  // of the first unread byte
  std::size_t end_ = 0;       // of the bytes read
  bool atEnd_ = false;
  bool failed_ = false;
  bool skipMarks_;
};

// How many lines of the file begin with `start` (lines end at CR, LF or CR LF;
// a UTF-8 mark at the start of the file is no part of its first line, nor, with
// LineMarks::Skipped, those at the start of any line); nothing when it cannot be
// opened or read, or is not a regular file.  Reads the file in blocks without
// taking it apart into lines.  Marks skipped: a line where several marks before
// `start` run back past the edge of a block is counted, as the upper bound of
// the lines that begin with it that a reader takes the count for.
std::optional<std::size_t> CountLinesStartingWith(const std::string& path, std::string_view start,
                                                  LineMarks marks = LineMarks::Kept);

// The lines of a file, a UTF-8 mark at its start skipped; nothing when it cannot
// be opened or read, or is not a regular file.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);

// Something other than a folder is there (a pipe or a device too, which the
// readers then refuse as a file they cannot read).
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);  // a directory
// Removes a file; true when it is gone afterwards (also when it never existed).
bool DeleteFile(const std::string& path);

// Writes a file through a temporary file renamed over it.  A read-only file,
// another user's file and anything but a regular file are not written.  A link
// keeps pointing at the file it names, which gets the new text and keeps its
// mode, owner and group; but in a folder that others may write and only owners
// may empty (/tmp), a link is followed only when it is the user's own or the
// folder owner's.  Where the file system allows, the temporary file has no name
// until the commit, so a process killed while writing leaves nothing behind.
class TextFileWriter {
 public:
  explicit TextFileWriter(std::string targetPath);
  ~TextFileWriter();  // a writer that was not committed leaves the target untouched
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  // Creates the temporary file beside the target; false when it cannot, or the
  // target may not be written.
  bool Open();
  void Write(std::string_view bytes);
  void WriteLine(std::string_view line);  // the line and CR LF
  // Writes out, closes and renames over the target; false when any step failed,
  // the temporary file then being removed.
  bool Commit();

  const std::string& TargetPath() const { return target_; }

 private:
  bool Flush();
  void PassOn(std::string_view bytes);  // writes the bytes to the file

  std::string target_;
  std::string written_;  // the file the rename replaces: the target, or what its link names
  std::string temp_;  // empty while the temporary file has no name
  int fd_ = -1;
  bool failed_ = false;
  std::string buffer_;
  std::size_t passedOn_ = 0;  // bytes written to the file so far
};

// Writes the lines, each ended by CR LF, through a TextFileWriter.
bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines);
// Writes the bytes as they are, through a TextFileWriter.
bool WriteFileBytes(const std::string& path, std::string_view bytes);

}  // namespace marquill::platform

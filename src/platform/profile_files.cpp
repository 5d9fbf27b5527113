#include "platform/profile_files.h"

#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/text_case.h"
#include "platform/text_files.h"

namespace marquill::platform {

namespace {

enum class LineKind { Other, Section, Key };

struct Line {
  LineKind kind = LineKind::Other;
  std::string_view name;   // section name or key, without surrounding blanks
  std::string_view value;  // of a key line
};

Line Classify(std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  if (!trimmed.empty() && trimmed.front() == '[') {
    const std::size_t close = trimmed.rfind(']');
    if (close != std::string_view::npos && close > 0) {
      return {LineKind::Section, TrimBlanks(trimmed.substr(1, close - 1)), {}};
    }
  }
  if (trimmed.empty() || trimmed.front() == ';') return {};
  const std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return {LineKind::Key, trimmed, {}};
  return {LineKind::Key, TrimBlanks(trimmed.substr(0, equals)),
          TrimBlanks(trimmed.substr(equals + 1))};
}

// A value in matching quotes reads without them, as the profile functions read it.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::string SectionKey(std::string_view name) {
  return ToUpper1252(TrimBlanks(name));
}

// The file's lines for a rewrite; `mark` is a UTF-8 mark that stood before them.
struct Document {
  std::string mark;
  std::vector<std::string> lines;
};

// A file in UTF-16 (Windows profile functions keep one so, once it has a mark):
// its bytes are not Windows-1252 lines, and lines written into it as bytes would
// leave a file that no longer decodes.  Without a mark the zero bytes of its
// characters give it away; a Windows-1252 text has none.
bool IsUtf16Text(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  return bytes.find('\0') != std::string_view::npos;
}

// Nothing when the file exists but cannot be read, or is not a text we can write
// back: rewriting it from what we made of it would destroy it.
std::optional<Document> ReadDocument(const std::string& path) {
  std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) {
    if (FileExists(path) || FolderExists(path)) return std::nullopt;
    return Document{};
  }
  if (IsUtf16Text(*bytes)) return std::nullopt;
  Document document;
  std::string_view body = *bytes;
  // A UTF-8 mark is kept, but must not hide the first section.
  if (body.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
    document.mark = std::string(kUtf8Mark);
    body.remove_prefix(kUtf8Mark.size());
  }
  document.lines = SplitLines(body);
  return document;
}

bool WriteDocument(const std::string& path, Document document) {
  if (!document.mark.empty()) {
    if (document.lines.empty()) document.lines.emplace_back();
    document.lines.front().insert(0, document.mark);
  }
  return WriteTextLines(path, document.lines);
}

// Where each section's lines begin (its "[...]" line) and end (the next one).
struct SectionRange {
  std::size_t header;
  std::size_t end;
};

std::vector<SectionRange> FindSections(const std::vector<std::string>& lines,
                                       std::string_view section) {
  const std::string wanted = SectionKey(section);
  std::vector<SectionRange> found;
  bool inWanted = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line line = Classify(lines[i]);
    if (line.kind != LineKind::Section) continue;
    if (inWanted) found.back().end = i;
    inWanted = ToUpper1252(line.name) == wanted;
    if (inWanted) found.push_back({i, lines.size()});
  }
  return found;
}

void ReportCannotWrite(const std::string& path) {
  MsgBox("Can not write the file '" + path + "'.", Buttons::OK, Icon::Exclamation);
}

void ReportNotStorable(std::string_view text, const std::string& path) {
  MsgBox("Can not write '" + std::string(text) + "' to the file '" + path + "'.", Buttons::OK,
         Icon::Exclamation);
}

// Line breaks would split the line, and the zero character ends every name in
// the list of section names.
bool FitsOnOneLine(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool IsStorableSection(std::string_view section) {
  const std::string_view name = TrimBlanks(section);
  return !name.empty() && FitsOnOneLine(name);
}

bool IsStorableKey(std::string_view key) {
  const std::string_view name = TrimBlanks(key);
  return !name.empty() && FitsOnOneLine(name) && name.find('=') == std::string_view::npos &&
         name.front() != '[' && name.front() != ';';
}

// Checks every name and value first, so that nothing is written when one of them
// cannot be.
bool CheckStorable(const std::string& path, std::string_view section,
                   const std::vector<ProfileEntry>& entries) {
  if (!IsStorableSection(section)) {
    ReportNotStorable(section, path);
    return false;
  }
  for (const ProfileEntry& entry : entries) {
    if (!IsStorableKey(entry.key)) {
      ReportNotStorable(entry.key, path);
      return false;
    }
    if (!FitsOnOneLine(entry.value)) {
      ReportNotStorable(entry.value, path);
      return false;
    }
  }
  return true;
}

void SetValue(std::vector<std::string>& lines, SectionRange& range, const ProfileEntry& entry) {
  const std::string_view key = TrimBlanks(entry.key);
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    const Line line = Classify(lines[i]);
    if (line.kind == LineKind::Key && EqualsIgnoreCase1252(line.name, key)) {
      lines[i] = std::string(line.name) + "=" + entry.value;
      return;
    }
  }
  // After the section's last line that is not blank, so the blank line that
  // usually parts it from the next section stays where it is.
  std::size_t at = range.end;
  while (at > range.header + 1 && TrimBlanks(lines[at - 1]).empty()) --at;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
               std::string(key) + "=" + entry.value);
  ++range.end;
}

bool IsAmong(std::string_view key, const std::vector<ProfileEntry>& entries) {
  for (const ProfileEntry& entry : entries) {
    if (EqualsIgnoreCase1252(TrimBlanks(entry.key), key)) return true;
  }
  return false;
}

void RemoveKeys(std::vector<std::string>& lines, SectionRange& range,
                const std::vector<ProfileEntry>& written,
                const std::vector<std::string>& removedKeys) {
  for (const std::string& removed : removedKeys) {
    const std::string_view key = TrimBlanks(removed);
    if (key.empty() || IsAmong(key, written)) continue;
    for (std::size_t i = range.end; i-- > range.header + 1;) {
      const Line line = Classify(lines[i]);
      if (line.kind == LineKind::Key && EqualsIgnoreCase1252(line.name, key)) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        --range.end;
      }
    }
  }
}

}  // namespace

ProfileFile ProfileFile::Read(const std::string& path) {
  ProfileFile file;
  std::optional<std::string> bytes = ReadTextBytes(path);
  if (!bytes) return file;
  const std::string_view body = *bytes;
  // Line by line in place: a database file of thousands of lines is read at every
  // conversion, and a copy of each line would cost more than the rest of the read.
  LineCursor lines(body);
  for (std::string_view text; lines.Next(text);) {
    const Line line = Classify(text);
    if (line.kind == LineKind::Section) {
      file.firstSection_.try_emplace(ToUpper1252(line.name), file.names_.size());
      file.names_.emplace_back(line.name);
      file.entries_.emplace_back();
    } else if (line.kind == LineKind::Key && !file.entries_.empty()) {
      file.entries_.back().push_back({std::string(line.name), std::string(Unquoted(line.value))});
    }
  }
  return file;
}

std::optional<std::string> ProfileFile::Value(std::string_view section,
                                              std::string_view key) const {
  const auto found = firstSection_.find(SectionKey(section));
  if (found == firstSection_.end()) return std::nullopt;
  const std::string_view wanted = TrimBlanks(key);
  for (const Entry& entry : entries_[found->second]) {
    if (EqualsIgnoreCase1252(entry.key, wanted)) return entry.value;
  }
  return std::nullopt;
}

std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section,
                                            std::string_view key) {
  return ProfileFile::Read(path).Value(section, key);
}

std::vector<std::string> ReadProfileSectionNames(const std::string& path) {
  return ProfileFile::Read(path).SectionNames();
}

bool WriteProfileValue(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view value) {
  return WriteProfileValues(path, section, {{std::string(key), std::string(value)}});
}

bool WriteProfileValues(const std::string& path, std::string_view section,
                        const std::vector<ProfileEntry>& entries) {
  return WriteProfileValues(path, section, entries, {});
}

bool WriteProfileValues(const std::string& path, std::string_view section,
                        const std::vector<ProfileEntry>& entries,
                        const std::vector<std::string>& removedKeys) {
  if (!CheckStorable(path, section, entries)) return false;
  std::optional<Document> document = ReadDocument(path);
  if (!document) {
    ReportCannotWrite(path);
    return false;
  }
  std::vector<std::string>& lines = document->lines;
  std::vector<SectionRange> found = FindSections(lines, section);
  SectionRange range{};
  if (found.empty()) {
    lines.push_back("[" + std::string(TrimBlanks(section)) + "]");
    range = {lines.size() - 1, lines.size()};
  } else {
    range = found.front();
  }
  for (const ProfileEntry& entry : entries) SetValue(lines, range, entry);
  RemoveKeys(lines, range, entries, removedKeys);
  if (!WriteDocument(path, std::move(*document))) {
    ReportCannotWrite(path);
    return false;
  }
  return true;
}

bool DeleteProfileSection(const std::string& path, std::string_view section) {
  std::optional<Document> document = ReadDocument(path);
  if (!document) {
    ReportCannotWrite(path);
    return false;
  }
  std::vector<std::string>& lines = document->lines;
  const std::vector<SectionRange> found = FindSections(lines, section);
  if (found.empty()) return true;
  for (auto range = found.rbegin(); range != found.rend(); ++range) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                lines.begin() + static_cast<std::ptrdiff_t>(range->end));
  }
  if (!WriteDocument(path, std::move(*document))) {
    ReportCannotWrite(path);
    return false;
  }
  return true;
}

}  // namespace marquill::platform

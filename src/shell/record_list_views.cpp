#include "shell/record_list_views.h"

#include <deque>
#include <optional>
#include <string_view>

#include "model/text_ops.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "platform/text_files.h"
#include "shell/text_editor.h"

namespace marquill {

namespace {

// Record-layout line widths: a line holds at most 80 characters; a point list
// wraps at a comma at or before character 79; a continuation line begins with
// seven blanks.  A list-layout point list value holds at most 77 characters, so
// that "PL:" and the value fit 80.
constexpr std::size_t kLineLimit = 80;
constexpr std::size_t kPointListWrapColumn = 79;
constexpr std::size_t kListValueLimit = 77;
constexpr std::string_view kContinuation = "       ";
constexpr std::string_view kRecordGap = "  ";

// A record as the layouts see it: views into the lines it was read from, or into
// a point list joined from several of them.  A large file has millions.
struct TaggedRecord {
  std::string_view Tag;
  std::string_view Value;
};

std::string Concat(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string text;
  text.reserve(a.size() + b.size() + c.size());
  text.append(a).append(b).append(c);
  return text;
}

// The value of a record, exactly: unlike a file reader, a layout must give back
// every blank it was given.
std::vector<TaggedRecord> ListRecords(const std::vector<std::string_view>& lines) {
  std::vector<TaggedRecord> records;
  platform::ReserveAhead(records, lines.size());
  for (const std::string_view line : lines) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    records.push_back({line.substr(0, colon), line.substr(colon + 1)});
  }
  return records;
}

// Wraps a line longer than the limit at the commas of its point list, which
// begins at `listStart`, writing each full line.  A comma before the list is
// never a place to wrap: the rest of the line would be read back as points.  A
// list without a comma to wrap at stays on one line.  The list may be a whole
// chain of a large file: it is walked once, never copied line by line.
void WrapPointList(std::string& current, std::size_t listStart, std::vector<std::string>& out) {
  std::string head = current.substr(0, listStart);  // what the line holds before its list
  std::size_t rest = listStart;                     // where the list's unwritten part begins
  while (head.size() + current.size() - rest > kLineLimit) {
    if (head.size() >= kPointListWrapColumn) break;
    const std::size_t comma = current.rfind(',', rest + (kPointListWrapColumn - 1 - head.size()));
    if (comma == std::string::npos || comma < rest) break;
    out.push_back(head + current.substr(rest, comma + 1 - rest));
    head = std::string(kContinuation) + "PL:";
    rest = comma + 1;
  }
  current = head + current.substr(rest);
}

// Where the next record of a record-layout line begins after `from`: the two
// blanks that are followed by a tag (at most two characters, neither a blank nor
// a colon) and its ":".  Two blanks of a value's own ("PD:IRON  PIN") start no
// record, nor does a value's last blank before the gap; npos when no record
// follows.
std::size_t FindRecordGap(std::string_view line, std::size_t from) {
  const auto isTagCharacter = [](char c) { return c != ' ' && c != ':'; };
  for (std::size_t gap = line.find(kRecordGap, from); gap != std::string_view::npos;
       gap = line.find(kRecordGap, gap + 1)) {
    std::size_t at = gap + kRecordGap.size();
    for (int tagLength = 0; tagLength < 2 && at < line.size() && isTagCharacter(line[at]);
         ++tagLength) {
      ++at;
    }
    if (at < line.size() && line[at] == ':') return gap;
  }
  return std::string_view::npos;
}

// Reads the records of one record-layout line: each ":" gives a record of the
// (at most) two characters before it, whose value runs to the two blanks before
// the next record or to the end of the line, every byte of it kept.
void ReadLineRecords(std::string_view line, std::vector<TaggedRecord>& records) {
  std::size_t position = 0;
  for (;;) {
    const std::size_t colon = line.find(':', position);
    if (colon == std::string_view::npos) return;
    // A tag shorter than two characters does not take the blank before it.
    std::size_t tagStart = colon >= 2 ? colon - 2 : 0;
    while (tagStart < colon && line[tagStart] == ' ') ++tagStart;
    TaggedRecord record{line.substr(tagStart, colon - tagStart), {}};
    const std::size_t gap = FindRecordGap(line, colon + 1);
    if (gap == std::string_view::npos) {
      record.Value = line.substr(colon + 1);
      records.push_back(record);
      return;
    }
    record.Value = line.substr(colon + 1, gap - colon - 1);
    records.push_back(record);
    position = gap;
  }
}

bool IsPointListContinuation(std::string_view line) {
  return line.size() >= kContinuation.size() + 3 &&
         line.compare(kContinuation.size(), 3, "PL:") == 0;
}

// Cuts a joined point list into values of at most 77 characters at its commas
// (the comma itself is dropped); a list without a comma to cut at stays whole.
void CutPointList(std::string_view list, std::vector<TaggedRecord>& records) {
  std::size_t rest = 0;  // where the part not yet cut begins
  while (list.size() - rest > kListValueLimit) {
    const std::size_t comma = list.rfind(',', rest + kListValueLimit - 1);
    if (comma == std::string_view::npos || comma < rest) break;
    records.push_back({"PL", list.substr(rest, comma - rest)});
    rest = comma + 1;
  }
  records.push_back({"PL", list.substr(rest)});
}

void ReportCannotWrite(const std::string& path) {
  platform::MsgBox("Can not write the file '" + path + "'.", platform::Buttons::OK,
                   platform::Icon::Exclamation);
}

void ReportNoScratchFolder() {
  platform::MsgBox("Can not create a temporary folder for the layout.", platform::Buttons::OK,
                   platform::Icon::Exclamation);
}

// Writes the box's text to a scratch file.  Its lines are those of the bytes
// written, views into `bytes`.
std::optional<std::vector<std::string_view>> ThroughScratchFile(const platform::RichTextBox& box,
                                                                const std::string& path,
                                                                std::string& bytes) {
  bytes = TextEditor_TO_FileText(TextEditor_GET_FileText(box));
  if (!platform::WriteFileBytes(path, bytes)) {
    ReportCannotWrite(path);
    return std::nullopt;
  }
  platform::DeleteFile(path);
  std::vector<std::string_view> lines;
  platform::LineCursor cursor(bytes);
  std::string_view line;
  while (cursor.Next(line)) lines.push_back(line);
  return lines;
}

std::vector<std::string_view> Views(const std::vector<std::string>& lines) {
  return std::vector<std::string_view>(lines.begin(), lines.end());
}

// Writes the lines to a scratch file and shows what it holds in the box, which
// goes on remembering the file the user opened.
bool ShowScratchFile(platform::RichTextBox& box, const std::string& path,
                     const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const std::string& line : lines) bytes.append(line).append("\r\n");
  if (!platform::WriteFileBytes(path, bytes)) {
    ReportCannotWrite(path);
    return false;
  }
  TextEditor_SET_FileText(box, TextEditor_TO_BoxText(bytes));
  return true;
}

// The scratch files' base: the shown file's name in the window's scratch folder.
std::string ScratchBaseName(const platform::RichTextBox& box, LayoutScratch& scratch) {
  const std::string& folder = scratch.Folder.Path();
  if (folder.empty()) return {};
  const std::string name = GET_FileName(box.FileName());
  return folder + "/" + (name.empty() ? std::string("Untitled") : name);
}

}  // namespace

std::vector<std::string> KOVAFileRoutines_BUILD_RecordLayout(
    const std::vector<std::string>& listLines) {
  return KOVAFileRoutines_BUILD_RecordLayout(Views(listLines));
}

std::vector<std::string> KOVAFileRoutines_BUILD_ListLayout(
    const std::vector<std::string>& recordLines) {
  return KOVAFileRoutines_BUILD_ListLayout(Views(recordLines));
}

std::vector<std::string> KOVAFileRoutines_BUILD_RecordLayout(
    const std::vector<std::string_view>& listLines) {
  const std::vector<TaggedRecord> records = ListRecords(listLines);
  std::vector<std::string> out;
  std::string current;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const TaggedRecord& record = records[i];
    if (record.Tag == "AC") {
      out.push_back(current);
      if (record.Value == "OS") out.emplace_back();
      current = Concat("AC:", record.Value);
    } else if (record.Tag == "BG") {
      out.push_back(current);
      current = Concat("BG:", record.Value);
    } else if (record.Tag == "EG") {
      out.push_back(current);
      out.push_back(Concat("EG:", record.Value));
      current.clear();
    } else if (record.Tag == "PL") {
      current += std::string(kRecordGap) + "PL:";
      const std::size_t listStart = current.size();
      current += record.Value;
      if (current.size() > kLineLimit) {
        while (i + 1 < records.size() && records[i + 1].Tag == "PL") {
          ++i;
          if (current.back() != ',') current += ',';
          current += records[i].Value;
        }
        WrapPointList(current, listStart, out);
      }
    } else if (record.Tag.size() + current.size() + record.Value.size() + 3 < kLineLimit) {
      if (!current.empty()) current += kRecordGap;
      current.append(record.Tag).append(":").append(record.Value);
    } else {
      out.push_back(current);
      current = Concat(kContinuation, record.Tag, ":");
      current += record.Value;
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

std::vector<std::string> KOVAFileRoutines_BUILD_ListLayout(
    const std::vector<std::string_view>& recordLines) {
  std::vector<TaggedRecord> records;
  platform::ReserveAhead(records, recordLines.size() * 4);
  std::deque<std::string> joined;  // point lists joined from several lines, and what follows them
  std::size_t i = 0;
  while (i < recordLines.size()) {
    const std::string_view line = recordLines[i++];
    const std::size_t before = records.size();
    ReadLineRecords(line, records);
    if (records.size() == before || records.back().Tag != "PL" || line.empty() ||
        line.back() != ',') {
      continue;
    }
    // A point list wrapped by the record layout: join its continuation lines.
    std::string& list = joined.emplace_back(records.back().Value);
    records.pop_back();
    std::string_view rest;  // records that follow the list on its last line
    while (i < recordLines.size() && IsPointListContinuation(recordLines[i])) {
      const std::string_view tail = recordLines[i++].substr(kContinuation.size() + 3);
      const std::size_t gap = FindRecordGap(tail, 0);
      list += tail.substr(0, gap);
      if (gap != std::string_view::npos) {
        rest = tail.substr(gap);
        break;
      }
    }
    CutPointList(list, records);
    ReadLineRecords(rest, records);
  }
  std::vector<std::string> lines;
  lines.reserve(records.size());
  for (const TaggedRecord& record : records) lines.push_back(Concat(record.Tag, ":", record.Value));
  return lines;
}

bool KOVAFileRoutines_SAVE_ListLayout(const std::string& path, const platform::RichTextBox& box) {
  // The lines as the list view reads them from its scratch file.
  const std::string recordBytes = TextEditor_TO_FileText(TextEditor_GET_FileText(box));
  std::vector<std::string_view> recordLines;
  platform::LineCursor cursor(recordBytes);
  std::string_view line;
  while (cursor.Next(line)) recordLines.push_back(line);
  std::string text;
  for (const std::string& listLine : KOVAFileRoutines_BUILD_ListLayout(recordLines)) {
    text.append(listLine).append("\n");
  }
  return TextEditor_SAVE_Bytes(path, TextEditor_TO_SavedBytes(box, text));
}

bool KOVAFileRoutines_SHOW_RecordView(platform::RichTextBox& box, LayoutScratch& scratch) {
  const std::string base = ScratchBaseName(box, scratch);
  if (base.empty()) {
    ReportNoScratchFolder();
    return false;
  }
  scratch.ViewBaseName = base;
  std::string bytes;
  const std::optional<std::vector<std::string_view>> lines =
      ThroughScratchFile(box, base + ".lst", bytes);
  if (!lines) return false;
  return ShowScratchFile(box, base + ".rec", KOVAFileRoutines_BUILD_RecordLayout(*lines));
}

bool KOVAFileRoutines_SHOW_ListView(platform::RichTextBox& box, LayoutScratch& scratch) {
  if (scratch.ViewBaseName.empty()) scratch.ViewBaseName = ScratchBaseName(box, scratch);
  const std::string base = scratch.ViewBaseName;
  if (base.empty()) {
    ReportNoScratchFolder();
    return false;
  }
  std::string bytes;
  const std::optional<std::vector<std::string_view>> lines =
      ThroughScratchFile(box, base + ".rec", bytes);
  if (!lines) return false;
  if (!ShowScratchFile(box, base + ".lst", KOVAFileRoutines_BUILD_ListLayout(*lines))) {
    return false;
  }
  scratch.ViewBaseName.clear();
  return true;
}

bool KOVAFileRoutines_SHOW_ListViewEditable(platform::RichTextBox& box, LayoutScratch& scratch) {
  const bool shown = KOVAFileRoutines_SHOW_ListView(box, scratch);
  box.SetLocked(false);
  return shown;
}

bool KOVAFileRoutines_SHOW_ListViewLocked(platform::RichTextBox& box, LayoutScratch& scratch) {
  const bool shown = KOVAFileRoutines_SHOW_ListView(box, scratch);
  box.SetLocked(true);
  return shown;
}

}  // namespace marquill

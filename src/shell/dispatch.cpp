#include "shell/dispatch.h"

#include <span>

#include "flex/flex_in_out.h"
#include "model/kova_format.h"

namespace marquill {

namespace {

template <class Function>
struct Entry {
  const char* label;
  Function function;
};

constexpr Entry<FileReader> kReaders[] = {
    {"KOVA Control Files (*.CTL)", KOVAFiles_READ_ControlFile},
    {"KOVA Points and Chains Files (*.PAC)", KOVAFiles_READ_PointsAndChainsFile},
    {"KOVA Project Files (*.PRJ)", KOVAFiles_READ_ProjectFile},
    {"KOVA Edited Project Files (*.EDI)", KOVAFiles_READ_ProjectFile},
    {"KOVA Calculated Files (*.CAL)", KOVAFiles_READ_ProjectFile},
    {"User-Defined ASCII Files (*.*)", FlexInOut_SHOW_FlexIn},
};

// A plain file conversion never writes the project types: they need the
// reprojected output flags to mean anything.
constexpr Entry<FileWriter> kConvertFileWriters[] = {
    {"KOVA Control Files (*.CTL)", KOVAFiles_WRITE_ControlFile},
    {"KOVA Points and Chains Files (*.PAC)", KOVAFiles_WRITE_PointsAndChainsFile},
    {"User-Defined ASCII Files (*.*)", FlexInOut_SHOW_FlexOut},
};

constexpr Entry<FileWriter> kMultiPointWriters[] = {
    {"KOVA Control Files (*.CTL)", KOVAFiles_WRITE_ControlFile},
    {"KOVA Points and Chains Files (*.PAC)", KOVAFiles_WRITE_PointsAndChainsFile},
    {"KOVA Project Files (*.PRJ)", KOVAFiles_WRITE_ProjectFile},
    {"KOVA Edited Project Files (*.EDI)", KOVAFiles_WRITE_ProjectFile},
    {"KOVA Calculated Files (*.CAL)", KOVAFiles_WRITE_ProjectFile},
    {"User-Defined ASCII Files (*.*)", FlexInOut_SHOW_FlexOut},
};

constexpr Entry<FileWriter> kBatchWriters[] = {
    {"KOVA Control Files (*.CTL)", KOVAFiles_WRITE_ControlFile},
    {"KOVA Points and Chains Files (*.PAC)", KOVAFiles_WRITE_PointsAndChainsFile},
    {"User-Defined ASCII Files (*.*)", FlexInOut_SHOW_FlexOut},
};

std::span<const Entry<FileWriter>> Writers(WriterTable table) {
  switch (table) {
    case WriterTable::ConvertFile:
      return kConvertFileWriters;
    case WriterTable::MultiPoint:
      return kMultiPointWriters;
    case WriterTable::Batch:
      return kBatchWriters;
  }
  return {};
}

template <class Function>
Function Find(std::span<const Entry<Function>> table, std::string_view label) {
  for (const Entry<Function>& entry : table) {
    if (label == entry.label) return entry.function;
  }
  return nullptr;
}

template <class Function>
std::vector<std::string> Labels(std::span<const Entry<Function>> table) {
  std::vector<std::string> labels;
  for (const Entry<Function>& entry : table) labels.emplace_back(entry.label);
  return labels;
}

}  // namespace

FileReader FindReader(std::string_view inputTypeLabel) {
  return Find<FileReader>(kReaders, inputTypeLabel);
}

FileWriter FindWriter(WriterTable table, std::string_view outputTypeLabel) {
  return Find<FileWriter>(Writers(table), outputTypeLabel);
}

std::vector<std::string> ReaderLabels() {
  return Labels<FileReader>(kReaders);
}

std::vector<std::string> WriterLabels(WriterTable table) {
  return Labels<FileWriter>(Writers(table));
}

}  // namespace marquill

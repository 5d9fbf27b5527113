#pragma once
// The file readers and writers a translation chooses by its type labels.  Labels
// are compared exactly, case and blanks included, as the launch files spell them.
// Each reader or writer takes the file's path, reports its own refusals and
// returns whether it succeeded.

#include <string>
#include <string_view>
#include <vector>

namespace marquill {

using FileReader = bool (*)(const std::string& path);
using FileWriter = bool (*)(const std::string& path);

// The writer tables differ by the road a translation takes: a plain file
// conversion, a conversion of the coordinates, or a command-line run.
enum class WriterTable { ConvertFile, MultiPoint, Batch };

// Nothing when the label is not in the table.
FileReader FindReader(std::string_view inputTypeLabel);
FileWriter FindWriter(WriterTable table, std::string_view outputTypeLabel);

// Every label of a table, in the table's order.
std::vector<std::string> ReaderLabels();
std::vector<std::string> WriterLabels(WriterTable table);

}  // namespace marquill

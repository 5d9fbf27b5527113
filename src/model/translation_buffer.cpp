#include "model/translation_buffer.h"

#include <utility>

namespace marquill {

bool ReprojectionFlag = false;
FileHeader InputHeader;
FileHeader OutputHeader;
std::vector<ChainRecord> InputChains;
std::vector<ChainRecord> OutputChains;
std::vector<SurveyPoint> InputPoints;
std::vector<SurveyPoint> OutputPoints;
std::vector<std::string> CommandLineFields;

void ClearInputSide() {
  InputHeader = FileHeader{};
  InputPoints.clear();
  InputChains.clear();
}

void MoveInputToOutput() {
  OutputHeader = InputHeader;
  OutputPoints = std::move(InputPoints);
  OutputChains = std::move(InputChains);
  // A list moved from is valid but of no said content: emptied to be sure.
  InputPoints.clear();
  InputChains.clear();
}

void ResetTranslationBuffer() {
  ReprojectionFlag = false;
  // Emptied lists keep their room; the start-up state holds none.
  InputHeader = FileHeader{};
  InputPoints = std::vector<SurveyPoint>();
  InputChains = std::vector<ChainRecord>();
  OutputHeader = FileHeader{};
  OutputPoints = std::vector<SurveyPoint>();
  OutputChains = std::vector<ChainRecord>();
  CommandLineFields = std::vector<std::string>();
}

}  // namespace marquill

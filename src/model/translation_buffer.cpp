#include "model/translation_buffer.h"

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

void CopyInputToOutput() {
  OutputHeader = InputHeader;
  OutputPoints = InputPoints;
  OutputChains = InputChains;
}

void ResetTranslationBuffer() {
  ReprojectionFlag = false;
  ClearInputSide();
  OutputHeader = FileHeader{};
  OutputPoints.clear();
  OutputChains.clear();
  CommandLineFields.clear();
}

}  // namespace marquill

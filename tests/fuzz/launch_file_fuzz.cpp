// Launch files (*.rkd) as the translation catalogue reads them, a filter file saved
// into one and read back, and the last translation remembered and found again.
// Seed: data/program/RKDFiles/ALI_to_FLA_CHN2GDM.rkd
// Seed: data/program/RKDFiles/PAC_to_CTL_Convert.rkd

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "fuzz/engine_fuzz.h"
#include "fuzz/fuzz_support.h"
#include "shell/catalogue.h"

namespace {

using namespace marquill;

void LoadOne() {
  ResetCatalogue();
  if (!Translate_LOAD_Catalogue() || TranslationCatalogue.size() != 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietMessages();
  // The catalogue reads the program folder: the harness's own folder is it.
  static const bool home = [] {
    std::filesystem::create_directories(fuzz::Folder().File("RKDFiles"));
    return ::setenv("MARQUILL_HOME", fuzz::Folder().Path().c_str(), 1) == 0;
  }();
  if (!home) std::abort();

  fuzz::WriteInput("RKDFiles/fuzz.rkd", fuzz::Bytes(data, size));
  ResetCatalogue();
  if (Translate_LOAD_Catalogue()) {
    const TranslationRecord record = TranslationCatalogue.front();
    (void)Translate_QUERY_Catalogue("Output", record.Input, {}, {});
    if (Translate_QUERY_Catalogue("Program", record.Input, record.Output, record.Action) !=
        record.Program) {
      std::abort();
    }
    // What the catalogue writes it must read back the same.
    if (Translate_WRITE_LastTranslation() &&
        Translate_READ_LastTranslation() !=
            record.Input + "|" + record.Output + "|" + record.Action) {
      std::abort();
    }
    const std::string filter = fuzz::Folder().File("TRNFiles/chosen filter.trn");
    if (Translate_SAVE_LaunchFile(filter)) {
      LoadOne();
      const TranslationRecord& again = TranslationCatalogue.front();
      if (again.Program != record.Program || again.Action != record.Action ||
          again.Input != record.Input || again.Output != record.Output ||
          again.ConfigFile != filter) {
        std::abort();
      }
    }
  }
  ResetCatalogue();
  fuzz::Forget();
  return 0;
}

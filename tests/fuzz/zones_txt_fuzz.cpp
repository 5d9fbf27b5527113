// The local converter's zones.txt and the survey-file header scans over hostile
// bytes: the zone list fill, the header comments and the dialog choice must never
// crash, whatever the lines hold.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/messages.h"
#include "platform/modal_forms.h"
#include "platform/pick_list.h"
#include "platform/text_files.h"
#include "shell/localize.h"

namespace {

using marquill::platform::SilentMessages;

// Every form answers at once, as a user closing it would.
class ClosedForms : public marquill::platform::ModalFormService {
 public:
  marquill::platform::FormAnswer Show(const std::string&,
                                      const marquill::platform::FormFields&) override {
    return {};
  }
};

const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zones-fuzz-XXXXXX").string();
    const std::string made = ::mkdtemp(pattern.data()) ? pattern : std::string(".");
    std::filesystem::create_directories(made + "/Veltrix");
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace marquill;
  static SilentMessages silent;
  static ClosedForms closed;
  platform::ScopedMessages useMessages(silent);
  platform::ScopedModalForms useForms(closed);

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::WriteFileBytes(Folder() + "/Veltrix/zones.txt", bytes);
  platform::MemoryPickList zones(false, true);
  LOAD_LocalZones_ComboBoxList(zones, Folder());
  for (int i = 0; i < zones.ListCount(); ++i) {
    if (zones.List(i).starts_with('#')) abort();
  }

  const std::string survey = Folder() + "/survey.ctl";
  platform::WriteFileBytes(survey, bytes);
  Localize_SHOW_GridLocalDialog(survey, Folder() + "/out.ctl");
  ResetLocalize();
  return 0;
}

// The three database editors over hostile database files: one input is split
// into zones.ini, datums.ini and ellipsoids.ini, and each editor opens, chooses
// every record (showing stored values its lists lack, numbers that are none,
// flags that are no whole number) and saves it back.  Nothing may crash.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "csdb/datum_editor.h"
#include "csdb/ellipsoid_editor.h"
#include "csdb/zone_editor.h"
#include "platform/messages.h"
#include "platform/text_files.h"

namespace {

using namespace marquill;

class YesMessages : public platform::MessageService {
 public:
  platform::Answer Show(const platform::MessageBoxRequest&) override {
    return platform::Answer::Yes;
  }
  std::optional<std::string> Input(const platform::InputBoxRequest&) override {
    return std::nullopt;
  }
};

const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "editors-fuzz-XXXXXX").string();
    const std::string made = ::mkdtemp(pattern.data()) ? pattern : std::string(".");
    ::setenv("MARQUILL_HOME", made.c_str(), 1);
    return made;
  }();
  return folder;
}

// Chooses every item of the record list in turn and saves what is on screen.
template <typename Save>
void VisitEveryRecord(platform::PickList& list, Save save) {
  for (int i = 0; i < list.ListCount() && i < 50; ++i) {
    list.SetListIndex(i);
    save();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static YesMessages messages;
  static platform::ScopedMessages use(messages);
  const std::string folder = Folder();
  // Three files, parted by the byte 0x01.
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const char* names[] = {"zones.ini", "datums.ini", "ellipsoids.ini"};
  for (const char* name : names) {
    const std::size_t end = input.find('\x01');
    platform::WriteFileBytes(folder + "/" + name, input.substr(0, end));
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }

  {
    platform::MemoryPickList list{true};
    platform::MemoryTextBox shortName, fullName, a, b, f, e;
    platform::MemoryCheckBox show;
    MemoryEditorView view;
    EllipsoidEditor editor({list, shortName, fullName, a, b, f, e, show}, view);
    editor.Form_Load();
    VisitEveryRecord(list, [&] {
      for (const char* code : {"a", "b", "f", "e"}) editor.UPDATE_Parameters(code);
      editor.SAVE_Ellipsoid();
    });
  }
  {
    platform::MemoryPickList datums{true}, type, ellipsoid{true}, transDatum, transMethod;
    platform::MemoryTextBox shortName, fullName;
    platform::MemoryCheckBox showIn, showOut;
    MemoryEditorView view;
    DatumEditor editor(
        {datums, shortName, fullName, type, ellipsoid, showIn, showOut, transDatum, transMethod},
        view);
    editor.Form_Load();
    VisitEveryRecord(datums, [&] {
      editor.cmbDatumsTransDatum_GotFocus();
      editor.cmdDatumsTransRemove_Click();
      editor.SAVE_Datum();
    });
  }
  {
    MemoryZoneEditor zone;
    zone.editor.Form_Load();
    for (int s = 0; s < zone.cs.ListCount() && s < 10; ++s) {
      zone.editor.Dirty = false;
      zone.cs.SetListIndex(s);
      VisitEveryRecord(zone.zones, [&] {
        zone.editor.txtZonesSF_LostFocus(0);
        zone.editor.SAVE_Zone();
        zone.editor.Dirty = false;
      });
    }
  }
  return 0;
}

#include "platform/vector_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/modal_forms.h"

namespace marquill::platform {
namespace {

// What window-system code does before it returns to ours: one 256-bit
// instruction and no `vzeroupper`.
void LeaveUpperHalvesInUse() {
#if defined(__x86_64__) || defined(__i386__)
  if (!UpperVectorStateInUse().has_value()) return;
  static const double values[4] = {1, 2, 3, 4};
  asm volatile("vmovupd %0, %%ymm15" ::"m"(values) : "xmm15");
#endif
}

// Window-system services that leave the state as the toolkit does.
class UntidyMessages : public MessageService {
 public:
  Answer Show(const MessageBoxRequest&) override {
    LeaveUpperHalvesInUse();
    return Answer::OK;
  }
  std::optional<std::string> Input(const InputBoxRequest&) override {
    LeaveUpperHalvesInUse();
    return "1";
  }
};

class UntidyFileDialogs : public FileDialogService {
 public:
  std::string Show(FileDialogKind, const FileDialog&) override {
    LeaveUpperHalvesInUse();
    return "/data/a.ctl";
  }
};

class UntidyForms : public ModalFormService {
 public:
  FormAnswer Show(const std::string&, const FormFields&) override {
    LeaveUpperHalvesInUse();
    return {true, {}};
  }
};

// Our arithmetic goes on at full speed after the window system had control in
// the middle of a translation: a question, a file dialog, a dialog that did the
// conversion itself.
TEST(VectorStateTest, ControlComesBackFromTheWindowSystemWithTheUpperHalvesFree) {
  if (!UpperVectorStateInUse().has_value()) {
    GTEST_SKIP() << "this processor cannot tell whether the upper halves are in use";
  }
  UntidyMessages messages;
  UntidyFileDialogs dialogs;
  UntidyForms forms;
  ScopedMessages useMessages(messages);
  ScopedFileDialogs useDialogs(dialogs);
  ScopedModalForms useForms(forms);
  const struct {
    const char* what;
    std::function<void()> call;
  } kCases[] = {
      {"the start of long work", [] { LeaveUpperHalvesInUse(), ClearVectorState(); }},
      {"a message box", [] { MsgBox("Overwrite it?", Buttons::YesNo, Icon::Question); }},
      {"an input box", [] { InputBox("Number:"); }},
      {"an open dialog", [] { ShowOpen(FileDialog{}); }},
      {"a save dialog", [] { ShowSave(FileDialog{}); }},
      {"a modal form", [] { ShowModalForm("frmCoordinateConversion"); }},
  };
  for (const auto& c : kCases) {
    LeaveUpperHalvesInUse();
    ASSERT_EQ(UpperVectorStateInUse(), std::optional<bool>(true)) << c.what;
    c.call();
    EXPECT_EQ(UpperVectorStateInUse(), std::optional<bool>(false)) << c.what;
  }
}

}  // namespace
}  // namespace marquill::platform

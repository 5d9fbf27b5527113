#include "platform/edit_controls.h"

namespace marquill::platform {

void TextBox::RunChangeHandler() {
  // A copy: the handler may install another one while it runs.
  if (std::function<void()> handler = handler_) handler();
}

void CheckBox::RunClickHandler() {
  if (std::function<void()> handler = handler_) handler();
}

void MemoryTextBox::SetText(std::string_view text) {
  if (text == text_) return;
  text_ = text;
  RunChangeHandler();
}

void MemoryCheckBox::SetValue(int value) {
  const int ticked = value != 0 ? 1 : 0;
  if (ticked == value_) return;
  value_ = ticked;
  RunClickHandler();
}

}  // namespace marquill::platform

#pragma once
// A rich text box over a QTextEdit of a form.  The form keeps the widget; this
// object is its RichTextBox for the engines.  The widget holds plain text only.

#include <QPointer>
#include <QTextEdit>

#include "platform/rich_text_box.h"

namespace marquill::platform::qt {

class QtRichTextBox : public RichTextBox {
 public:
  explicit QtRichTextBox(QTextEdit* edit) : edit_(edit) {}

  std::string Text() const override;
  void SetText(std::string_view text) override;
  int TextLength() const override;
  int SelStart() const override;
  int SelLength() const override;
  void SetSel(int start, int length) override;
  std::string SelText() const override;
  void ReplaceSel(std::string_view text) override;
  void ReplaceRanges(const std::vector<int>& starts, int length, std::string_view text) override;
  int LineFromChar(int position) const override;
  int LineIndex(int line) const override;
  bool Locked() const override;
  void SetLocked(bool locked) override;
  void SetFocus() override;
  TextFont Font() const override;

  QTextEdit* Edit() const { return edit_; }

 private:
  QPointer<QTextEdit> edit_;
};

}  // namespace marquill::platform::qt

#pragma once
// A rich text box over a QTextEdit of a form.  The form keeps the widget; this
// object is its RichTextBox for the engines.  The widget holds plain text only.
//
// A line of the box is not always a paragraph of the widget's document: text set
// as a whole goes in with many lines to a paragraph, apart by line separators, as
// a document of one paragraph a line takes seconds to build for a large survey
// file.  Both separators are a "\n" of the box.

#include <QMetaObject>
#include <QPointer>
#include <QTextEdit>
#include <optional>
#include <string>
#include <vector>

#include "platform/rich_text_box.h"

namespace marquill::platform::qt {

class QtRichTextBox : public RichTextBox {
 public:
  explicit QtRichTextBox(QTextEdit* edit);
  ~QtRichTextBox() override;
  QtRichTextBox(const QtRichTextBox&) = delete;
  QtRichTextBox& operator=(const QtRichTextBox&) = delete;

  std::string Text() const override;
  void SetText(std::string_view text) override;
  std::string Utf8Text() const override;
  void SetUtf8Text(std::string_view text) override;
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
  // Puts the lines ("\n" apart, each "\n" at a line start less one) into the
  // widget; `boxText`, when given, is the text as the box's bytes, which the
  // widget will hold unchanged.
  void Show(QString lines, std::optional<std::string> boxText);
  // The first position of every line, found again after the text changes.
  const std::vector<int>& LineStarts() const;

  QPointer<QTextEdit> edit_;
  QMetaObject::Connection changes_;
  mutable std::vector<int> lineStarts_;
  mutable bool linesKnown_ = false;
  // The text last set, while the widget still holds it unchanged.
  std::string text_;
  bool textKnown_ = false;
  bool settingText_ = false;
};

}  // namespace marquill::platform::qt

#pragma once
// The text boxes and check boxes of the dialogs, for engines that run a form's
// handlers without a window.  A box may carry its form's handler
// ("txtZonesShortName_Change", "chkZonesShowIn_Click"); a change of the text or
// value runs it, whether the user or code made it, as the original controls ran
// their Change and Click handlers.  Setting what the box already holds runs
// nothing.  Forms bind these to their widgets (platform/qt/qt_edit_controls.h);
// tests use the in-memory boxes.

#include <functional>
#include <string>
#include <string_view>

namespace marquill::platform {

class TextBox {
 public:
  virtual ~TextBox() = default;
  virtual std::string Text() const = 0;
  // Replaces the text; the change handler runs when it differs.
  virtual void SetText(std::string_view text) = 0;
  void SetChangeHandler(std::function<void()> handler) { handler_ = std::move(handler); }

 protected:
  void RunChangeHandler();

 private:
  std::function<void()> handler_;
};

class CheckBox {
 public:
  virtual ~CheckBox() = default;
  // 1 ticked, 0 not.
  virtual int Value() const = 0;
  // Any value but 0 ticks the box; the click handler runs when the value changes.
  virtual void SetValue(int value) = 0;
  void SetClickHandler(std::function<void()> handler) { handler_ = std::move(handler); }

 protected:
  void RunClickHandler();

 private:
  std::function<void()> handler_;
};

class MemoryTextBox : public TextBox {
 public:
  std::string Text() const override { return text_; }
  void SetText(std::string_view text) override;

 private:
  std::string text_;
};

class MemoryCheckBox : public CheckBox {
 public:
  int Value() const override { return value_; }
  void SetValue(int value) override;

 private:
  int value_ = 0;
};

}  // namespace marquill::platform

#pragma once
// Text measurement in a window: how many pixels a text takes in the window's
// font.  The Qt implementation measures with the widget's font metrics; the fixed
// pitch one gives every character the same width, so layouts that depend on text
// widths are testable without a display.

#include <string_view>

namespace marquill::platform {

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // Width of the text in pixels; 0 when it cannot be measured.
  virtual int TextWidthPixels(std::string_view text) const = 0;
};

class FixedPitchMeasure : public TextMeasure {
 public:
  explicit FixedPitchMeasure(int pixelsPerCharacter = 8) : pitch_(pixelsPerCharacter) {}
  int TextWidthPixels(std::string_view text) const override {
    return static_cast<int>(text.size()) * pitch_;
  }

 private:
  int pitch_;
};

}  // namespace marquill::platform

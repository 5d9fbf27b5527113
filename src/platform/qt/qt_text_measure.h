#pragma once
// Text measurement in a widget's font.

#include <QPointer>
#include <QWidget>

#include "platform/text_measure.h"

namespace marquill::platform::qt {

class QtTextMeasure : public TextMeasure {
 public:
  // Measures in the widget's font (not owned); 0 once the widget is gone.
  explicit QtTextMeasure(const QWidget* widget) : widget_(widget) {}
  int TextWidthPixels(std::string_view text) const override;

 private:
  QPointer<const QWidget> widget_;
};

}  // namespace marquill::platform::qt

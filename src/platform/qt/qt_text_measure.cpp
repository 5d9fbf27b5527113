/*
 * Converts Windows-1252 bytes to a Qt string to measure their advance width.
 */
#include "platform/qt/qt_text_measure.h"

#include <QFontMetrics>

#include "platform/qt/qt_text.h"

namespace marquill::platform::qt {

int QtTextMeasure::TextWidthPixels(std::string_view text) const {
  if (widget_.isNull()) return 0;
  // The font is read anew each call, so a later change counts.
  return QFontMetrics(widget_->font()).horizontalAdvance(ToQString(text));
}

}  // namespace marquill::platform::qt

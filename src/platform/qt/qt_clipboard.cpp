/*
 * Moves text between the program's strings and the system clipboard, converted by ToQString going
 * in and FromQString coming out.
 */
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/qt/qt_text.h"

namespace marquill::platform::qt {

void QtClipboard::SetText(std::string_view text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

std::string QtClipboard::GetText() const {
  return FromQString(QGuiApplication::clipboard()->text());
}

}  // namespace marquill::platform::qt

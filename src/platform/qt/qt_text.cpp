#include "platform/qt/qt_text.h"

#include <array>
#include <string>

#include "platform/encoding.h"

namespace marquill::platform::qt {

QString ToQString(std::string_view cp1252) {
  // Every byte is one character: a table of the 256, made by the conversion
  // itself, turns a whole survey file at once.
  static const std::array<char16_t, 256> kCharacters = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
      const std::string utf8 = Cp1252ToUtf8(std::string(1, static_cast<char>(b)));
      table[b] =
          QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).at(0).unicode();
    }
    return table;
  }();
  QString text(static_cast<qsizetype>(cp1252.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char c : cp1252) *out++ = QChar(kCharacters[static_cast<unsigned char>(c)]);
  return text;
}

std::string FromQString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace marquill::platform::qt

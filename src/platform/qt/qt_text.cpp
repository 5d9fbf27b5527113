#include "platform/qt/qt_text.h"

#include <QByteArray>
#include <QFile>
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

namespace {

// Where the bytes that are no UTF-8 go among the characters (PEP 383).
constexpr char16_t kEscapedBytes = 0xDC00;

bool IsEscapedByte(const QString& text, qsizetype i) {
  const char16_t c = text[i].unicode();
  // The low half of a pair is part of a character beyond the basic plane.
  return c >= kEscapedBytes + 0x80 && c <= kEscapedBytes + 0xFF &&
         !(i > 0 && text[i - 1].isHighSurrogate());
}

}  // namespace

QString PathToQString(std::string_view path) {
  if (IsUtf8(path)) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
  }
  QString text;
  std::size_t i = 0;
  while (i < path.size()) {
    // The shortest stretch from here that is UTF-8 is one character.
    std::size_t length = 1;
    while (length <= 4 && i + length <= path.size() && !IsUtf8(path.substr(i, length))) ++length;
    if (length <= 4 && i + length <= path.size()) {
      text += QString::fromUtf8(path.data() + i, static_cast<qsizetype>(length));
    } else {
      text += QChar(static_cast<char16_t>(kEscapedBytes + static_cast<unsigned char>(path[i])));
      length = 1;
    }
    i += length;
  }
  return text;
}

std::string PathFromQString(const QString& path) {
  std::string bytes;
  qsizetype start = 0;  // of the characters not yet encoded
  const auto encode = [&](qsizetype end) {
    const QByteArray name = QFile::encodeName(path.mid(start, end - start));
    bytes.append(name.constData(), static_cast<std::size_t>(name.size()));
  };
  for (qsizetype i = 0; i < path.size(); ++i) {
    if (!IsEscapedByte(path, i)) continue;
    encode(i);
    bytes.push_back(static_cast<char>(path[i].unicode() - kEscapedBytes));
    start = i + 1;
  }
  encode(path.size());
  return bytes;
}

QString MessageToQString(std::string_view text) {
  const std::string shown = ConsoleText(text);
  return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

}  // namespace marquill::platform::qt

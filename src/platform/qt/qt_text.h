#pragma once
// The crossing between the engines' Windows-1252 bytes and Qt's strings.

#include <QString>
#include <string>
#include <string_view>

namespace marquill::platform::qt {

QString ToQString(std::string_view cp1252);
std::string FromQString(const QString& text);

}  // namespace marquill::platform::qt

#pragma once
// The crossing between the engines' bytes and Qt's strings.  Texts are
// Windows-1252; paths are bytes of the file system, as the engines keep them
// (the command line, job files); a message is the program's words that may
// name files.

#include <QString>
#include <string>
#include <string_view>

namespace marquill::platform::qt {

QString ToQString(std::string_view cp1252);
std::string FromQString(const QString& text);

// A path or a file's name, as the file system's names are read (UTF-8 here).
// Bytes that are no UTF-8 (a name made on a system of another encoding) are
// kept, each as the lone surrogate U+DC00 + byte that no typed text holds (the
// "surrogateescape" of Python's PEP 383), so that a path shown in a box and
// read back from it is the same file.
QString PathToQString(std::string_view path);
std::string PathFromQString(const QString& path);

// A text shown to the user that may name files among the program's words (a
// message): read as the console reads it (ConsoleText, platform/encoding.h),
// so that a name shows as the file system has it and the words as themselves.
QString MessageToQString(std::string_view text);

}  // namespace marquill::platform::qt

#include "platform/qt/qt_messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>

#include "platform/memory.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_file_dialogs.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_settings.h"
#include "platform/qt/qt_text.h"

namespace marquill::platform::qt {

namespace {

QMessageBox::StandardButton ToQt(Answer answer) {
  switch (answer) {
    case Answer::OK: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon ToQt(Icon icon) {
  switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

Answer QtMessages::Show(const MessageBoxRequest& request) {
  QMessageBox box(ToQt(request.icon), ToQString(request.title), ToQString(request.text),
                  QMessageBox::NoButton, QApplication::activeWindow());
  const std::vector<Answer> answers = AnswersOf(request.buttons);
  for (const Answer answer : answers) box.addButton(ToQt(answer));
  box.setDefaultButton(ToQt(DefaultAnswer(request)));
  // Escape closes the box with Cancel or No where the box has one, as on the
  // original platform; a lone OK box closes with OK.
  const int clicked = box.exec();
  for (const Answer answer : answers) {
    if (clicked == ToQt(answer)) return answer;
  }
  for (const Answer fallback : {Answer::Cancel, Answer::No, Answer::OK}) {
    for (const Answer answer : answers) {
      if (answer == fallback) return answer;
    }
  }
  return answers.front();
}

std::optional<std::string> QtMessages::Input(const InputBoxRequest& request) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(QApplication::activeWindow(), ToQString(request.title),
                            ToQString(request.prompt), QLineEdit::Normal,
                            ToQString(request.defaultText), &ok);
  if (!ok) return std::nullopt;
  return FromQString(text);
}

bool HasDisplay() {
  const QString name = QGuiApplication::platformName();
  return !name.isEmpty() && name != "offscreen" && name != "minimal";
}

void InstallQtPlatform() {
  KeepFreedMemory();
  static QtMessages messages;
  static QtFileDialogs fileDialogs;
  static QtClipboard clipboard;
  static QtPrinting printing;
  if (!HasDisplay()) return;
  static QtSettings settings;
  InstallSettings(&settings);
  InstallMessages(&messages);
  InstallFileDialogs(&fileDialogs);
  InstallClipboard(&clipboard);
  InstallPrinting(&printing);
}

}  // namespace marquill::platform::qt

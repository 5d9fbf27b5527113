#include "platform/qt/qt_messages.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>

#include "platform/memory.h"
#include "platform/qt/form_design.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_file_dialogs.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_settings.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_fit.h"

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

// Keeps the box at least as wide as its title needs, or the window manager cuts
// the title short: a message box sizes itself to its text alone.  A spacer in its
// layout holds the width, as a message box sets its own fixed size when shown.
void HoldTitleWidth(QDialog& box) {
  QLayout* layout = box.layout();
  if (layout == nullptr) return;
  auto* spacer = new QSpacerItem(TitleBarWidthNeeded(box.windowTitle()), 0, QSizePolicy::Minimum,
                                 QSizePolicy::Fixed);
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
  } else {
    layout->addItem(spacer);
  }
}

}  // namespace

int TitleBarWidthNeeded(const QString& title) {
  // Window managers write titles bold, often in a wider face than the program's
  // font: a quarter more is allowed for that.  The frame's icon and its minimise,
  // maximise and close buttons stand beside the title, each allowed twice the
  // font's height.
  QFont font = DesignFont();
  font.setBold(true);
  const QFontMetrics metrics(font);
  return (metrics.horizontalAdvance(title) * 5 + 3) / 4 + 4 * 2 * metrics.height();
}

Answer QtMessages::Show(const MessageBoxRequest& request) {
  QMessageBox box(ToQt(request.icon), ToQString(request.title), MessageToQString(request.text),
                  QMessageBox::NoButton, ActiveOwner());
  // A name the text quotes ("<b>SITE.CTL") is no markup, and shows as it is.
  box.setTextFormat(Qt::PlainText);
  const std::vector<Answer> answers = AnswersOf(request.buttons);
  for (const Answer answer : answers) box.addButton(ToQt(answer));
  box.setDefaultButton(ToQt(DefaultAnswer(request)));
  HoldTitleWidth(box);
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
  QInputDialog box(ActiveOwner());
  box.setWindowTitle(ToQString(request.title));
  box.setLabelText(ToQString(request.prompt));
  box.setInputMode(QInputDialog::TextInput);
  box.setTextValue(ToQString(request.defaultText));
  box.minimumSizeHint();  // an input dialog lays itself out only when first measured
  HoldTitleWidth(box);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return FromQString(box.textValue());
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

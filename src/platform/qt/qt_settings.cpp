#include "platform/qt/qt_settings.h"

#include <QSettings>

#include "platform/app_info.h"
#include "platform/qt/qt_text.h"

namespace marquill::platform::qt {

namespace {

// QSettings reads "/" in a key as a group separator; the program's keys are plain
// names, so a section and its key always make exactly one group and one key.
QString KeyPath(const std::string& section, const std::string& key) {
  QString path = ToQString(section);
  path.replace('/', '_');
  QString name = ToQString(key);
  name.replace('/', '_');
  return path + "/" + name;
}

}  // namespace

QtSettings::QtSettings()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kAppTitle,
                                            kAppTitle)) {}

QtSettings::QtSettings(const std::string& iniPath)
    : settings_(std::make_unique<QSettings>(PathToQString(iniPath), QSettings::IniFormat)) {}

QtSettings::~QtSettings() = default;

std::string QtSettings::Get(const std::string& section, const std::string& key,
                            const std::string& defaultValue) const {
  const QVariant value = settings_->value(KeyPath(section, key));
  if (!value.isValid()) return defaultValue;
  return FromQString(value.toString());
}

void QtSettings::Save(const std::string& section, const std::string& key,
                      const std::string& value) {
  settings_->setValue(KeyPath(section, key), ToQString(value));
  settings_->sync();
}

}  // namespace marquill::platform::qt

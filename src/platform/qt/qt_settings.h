#pragma once
// The user's settings in an ini file under the user's configuration folder,
// through QSettings.

#include <memory>

#include "platform/settings.h"

class QSettings;

namespace marquill::platform::qt {

class QtSettings : public SettingsService {
 public:
  // The program's own file; the path form is for tests.
  QtSettings();
  explicit QtSettings(const std::string& iniPath);
  ~QtSettings() override;

  std::string Get(const std::string& section, const std::string& key,
                  const std::string& defaultValue) const override;
  void Save(const std::string& section, const std::string& key, const std::string& value) override;

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace marquill::platform::qt

#pragma once
// The user's own settings of the program (the last choices of the conversion and
// ASCII dialogs), kept per user rather than in the shared program folder.  The
// program installs QSettings in ini format under the user's configuration folder;
// tests and runs without a display keep them in memory for the run.

#include <map>
#include <string>
#include <utility>

#include "platform/service_slot.h"

namespace marquill::platform {

class SettingsService {
 public:
  virtual ~SettingsService() = default;
  // The value of a key of a section, or the default when the key was never saved.
  virtual std::string Get(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const = 0;
  virtual void Save(const std::string& section, const std::string& key,
                    const std::string& value) = 0;
};

// Settings held for the life of the object.
class MemorySettings : public SettingsService {
 public:
  std::string Get(const std::string& section, const std::string& key,
                  const std::string& defaultValue) const override;
  void Save(const std::string& section, const std::string& key, const std::string& value) override;
  const std::map<std::pair<std::string, std::string>, std::string>& Values() const {
    return values_;
  }

 private:
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

// The service in use; a MemorySettings for the run until something else is
// installed.
SettingsService& Settings();
// Installs a service (not owned) and returns the one it replaces; nullptr goes
// back to the memory one.
SettingsService* InstallSettings(SettingsService* service);

using ScopedSettings = ScopedService<SettingsService, InstallSettings>;

std::string GetSetting(const std::string& section, const std::string& key,
                       const std::string& defaultValue = {});
void SaveSetting(const std::string& section, const std::string& key, const std::string& value);

}  // namespace marquill::platform

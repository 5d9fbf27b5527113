/*
 * Routes the free functions through one slot, which yields the installed service or else a shared
 * in-memory one. The slot is looked up at each call, so a newly installed service takes effect at
 * once.
 */
#include "platform/settings.h"

namespace marquill::platform {

namespace {

ServiceSlot<SettingsService> g_slot;

MemorySettings& MemoryInstance() {
  // Built on first use and kept until exit, so its values are still there when an installed
  // service is taken out again.
  static MemorySettings settings;
  return settings;
}

}  // namespace

std::string MemorySettings::Get(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
  auto found = values_.find({section, key});
  // A saved empty string counts as found and hides the default.
  return found == values_.end() ? defaultValue : found->second;
}

void MemorySettings::Save(const std::string& section, const std::string& key,
                          const std::string& value) {
  values_[{section, key}] = value;
}

SettingsService& Settings() {
  return g_slot.Get(MemoryInstance());
}

SettingsService* InstallSettings(SettingsService* service) {
  return g_slot.Install(service);
}

std::string GetSetting(const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
  return Settings().Get(section, key, defaultValue);
}

void SaveSetting(const std::string& section, const std::string& key, const std::string& value) {
  Settings().Save(section, key, value);
}

}  // namespace marquill::platform

#pragma once
// Each platform service is one installed object (not owned by the slot), or the
// default that works without a display.  The program installs the Qt services at
// start-up; tests install scripted ones for the life of a scope.

namespace marquill::platform {

template <class Service>
class ServiceSlot {
 public:
  // Returns the service it replaces; nullptr goes back to the default.
  Service* Install(Service* service) {
    Service* previous = installed_;
    installed_ = service;
    return previous;
  }
  Service& Get(Service& fallback) const { return installed_ ? *installed_ : fallback; }

 private:
  Service* installed_ = nullptr;
};

// Installs a service for the life of a scope, e.g. a test, and puts the one before
// it back afterwards.
template <class Service, Service* (*InstallFn)(Service*)>
class ScopedService {
 public:
  explicit ScopedService(Service& service) : previous_(InstallFn(&service)) {}
  ~ScopedService() { InstallFn(previous_); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  Service* previous_;
};

}  // namespace marquill::platform

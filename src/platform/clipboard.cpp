#include "platform/clipboard.h"

namespace marquill::platform {

namespace {

ClipboardService* g_installed = nullptr;

MemoryClipboard& MemoryInstance() {
  static MemoryClipboard clipboard;
  return clipboard;
}

}  // namespace

ClipboardService& Clipboard() {
  return g_installed ? *g_installed : MemoryInstance();
}

ClipboardService* InstallClipboard(ClipboardService* service) {
  ClipboardService* previous = g_installed;
  g_installed = service;
  return previous;
}

}  // namespace marquill::platform

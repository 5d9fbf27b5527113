/*
 * Routes clipboard access through one slot, with an in-memory clipboard, built on first use and
 * then shared, as the fallback.
 */
#include "platform/clipboard.h"

namespace marquill::platform {

namespace {

ServiceSlot<ClipboardService> g_slot;

MemoryClipboard& MemoryInstance() {
  static MemoryClipboard clipboard;
  return clipboard;
}

}  // namespace

ClipboardService& Clipboard() {
  return g_slot.Get(MemoryInstance());
}

ClipboardService* InstallClipboard(ClipboardService* service) {
  return g_slot.Install(service);
}

}  // namespace marquill::platform

// PmOpenUrl: a URL to the desktop's default handler (xdg-open, through QDesktopServices).
#include <QDesktopServices>
#include <QUrl>
#include "pm/internal/bridge.h"
#include "pm/internal/open_url.h"
#include "pm/services.h"

namespace pm::internal {
namespace {
OpenUrlHook& Hook() {
  static OpenUrlHook hook;
  return hook;
}
}  // namespace

void SetOpenUrlHook(OpenUrlHook hook) { Hook() = std::move(hook); }
}  // namespace pm::internal

BOOL PmOpenUrl(PCSZ url) {
  if (!url || !*url) return FALSE;
  // Strict parsing: a text Qt would have to repair is not what the record says.
  const QUrl parsed(pm::internal::ToQt(url), QUrl::StrictMode);
  if (!parsed.isValid() || parsed.isRelative()) return FALSE;
  if (auto& hook = pm::internal::Hook()) return hook(url) ? TRUE : FALSE;
  return QDesktopServices::openUrl(parsed) ? TRUE : FALSE;
}

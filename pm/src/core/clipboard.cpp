// The clipboard on QClipboard, and the shared memory the clipboard text travels in.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <cstdlib>
#include <cstring>
#include <map>
#include "pm/services.h"
#include "pm/internal/bridge.h"
#include "runtime/system.h"
#include "state.h"

namespace {

// The raw bytes go along with the text, so a text that is not valid UTF-8 comes back as it was.
const QString kBytesMime = QStringLiteral("application/x-tnpad-bytes");
// The program copies passwords and user names only: clipboard managers are asked not to
// keep them in their history.
const QString kSecretHintMime = QStringLiteral("x-kde-passwordManagerHint");

// Each block with its size, so that it is wiped when freed: it held a secret.
std::map<void*, std::size_t>& Blocks() {
  static std::map<void*, std::size_t> blocks;
  return blocks;
}

bool g_open = false;
void* g_queried = nullptr;  // the block handed out by WinQueryClipbrdData, freed on close

void FreeQueried() {
  if (g_queried) {
    DosFreeMem(g_queried);
    g_queried = nullptr;
  }
}

}  // namespace

APIRET DosAllocSharedMem(PPVOID ppb, PCSZ, ULONG cb, ULONG) {
  if (!ppb) return ERROR_INVALID_PARAMETER;
  void* p = std::calloc(cb ? cb : 1, 1);
  if (!p) return ERROR_NOT_ENOUGH_MEMORY;
  Blocks()[p] = cb ? cb : 1;
  *ppb = p;
  return NO_ERROR;
}

APIRET DosFreeMem(PVOID pb) {
  auto it = Blocks().find(pb);
  if (it == Blocks().end()) return ERROR_INVALID_PARAMETER;
  tn::SecureWipe(pb, it->second);
  Blocks().erase(it);
  std::free(pb);
  return NO_ERROR;
}

BOOL WinOpenClipbrd(HAB) {
  if (!pm::internal::Initialized() || g_open) return FALSE;
  g_open = true;
  return TRUE;
}

BOOL WinEmptyClipbrd(HAB) {
  if (!g_open) return FALSE;
  QApplication::clipboard()->clear();
  return TRUE;
}

BOOL WinSetClipbrdData(HAB, LHANDLE ulData, ULONG fmt, ULONG rgfFmtInfo) {
  if (!g_open || fmt != CF_TEXT || !(rgfFmtInfo & CFI_POINTER)) return FALSE;
  auto* block = reinterpret_cast<char*>(ulData);
  if (!block || !Blocks().count(block)) return FALSE;
  QByteArray bytes(block);
  auto* data = new QMimeData;
  data->setText(pm::internal::ToQt(bytes.constData()));
  data->setData(kBytesMime, bytes);
  data->setData(kSecretHintMime, QByteArrayLiteral("secret"));
  QApplication::clipboard()->setMimeData(data);
  // The block belongs to the clipboard now; its contents live on in Qt's copy.
  DosFreeMem(block);
  return TRUE;
}

LHANDLE WinQueryClipbrdData(HAB, ULONG fmt) {
  if (!g_open || fmt != CF_TEXT) return 0;
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data || (!data->hasText() && !data->hasFormat(kBytesMime))) return 0;
  QByteArray bytes = data->hasFormat(kBytesMime) ? data->data(kBytesMime) : data->text().toUtf8();
  FreeQueried();
  void* block = nullptr;
  if (DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(bytes.size() + 1), PAG_COMMIT | PAG_WRITE))
    return 0;
  std::memcpy(block, bytes.constData(), static_cast<std::size_t>(bytes.size()));
  g_queried = block;
  return reinterpret_cast<LHANDLE>(block);
}

BOOL WinCloseClipbrd(HAB) {
  if (!g_open) return FALSE;
  g_open = false;
  FreeQueried();
  return TRUE;
}

// The clipboard on QClipboard, and the shared memory the clipboard text travels in.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <cstdlib>
#include <cstring>
#include <map>
#include "pm/services.h"
#include "pm/internal/bridge.h"
#include "pm/internal/secret_clipboard.h"
#include "runtime/system.h"
#include "state.h"

namespace {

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
  // The program copies passwords and user names only: each is marked as a password, and
  // its copies are wiped when it leaves the clipboard.
  pm::internal::PutTextOnClipboard(QByteArray::fromRawData(block, static_cast<qsizetype>(std::strlen(block))),
                                   false);
  // The block belongs to the clipboard now; its contents live on in the clipboard's copy.
  DosFreeMem(block);
  return TRUE;
}

LHANDLE WinQueryClipbrdData(HAB, ULONG fmt) {
  if (!g_open || fmt != CF_TEXT) return 0;
  const QMimeData* data = QApplication::clipboard()->mimeData();
  const QString& bytesMime = pm::internal::ClipboardBytesMime();
  if (!data || (!data->hasText() && !data->hasFormat(bytesMime))) return 0;
  QByteArray bytes = data->hasFormat(bytesMime) ? data->data(bytesMime) : data->text().toUtf8();
  FreeQueried();
  void* block = nullptr;
  if (DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(bytes.size() + 1), PAG_COMMIT | PAG_WRITE))
    return 0;
  std::memcpy(block, bytes.constData(), static_cast<std::size_t>(bytes.size()));
  pm::internal::WipeUnshared(bytes);  // a conversion of another program's text: it may be a secret
  g_queried = block;
  return reinterpret_cast<LHANDLE>(block);
}

BOOL WinCloseClipbrd(HAB) {
  if (!g_open) return FALSE;
  g_open = false;
  FreeQueried();
  return TRUE;
}

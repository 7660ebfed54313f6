// Procedures from definitions. The program's procedure runs behind a thin procedure of
// the kit, so that the record it forwards through can be freed once the window has had
// its WM_DESTROY, whatever the program's procedure does with that message.
#include <memory>
#include <new>
#include <unordered_map>
#include "kit_internal.h"

namespace kit {
namespace {

struct Hook {
  PFNWP program;
  bool cellFrame;  // the window's record is its CellData, not a subclass record
  SubclassRecord record;
};
std::unordered_map<HWND, std::unique_ptr<Hook>> g_hooks;

MRESULT EXPENTRY ReleasingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto it = g_hooks.find(hwnd);
  if (it == g_hooks.end()) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  PFNWP program = it->second->program;
  if (msg != WM_DESTROY) return program(hwnd, msg, mp1, mp2);
  MRESULT result = program(hwnd, msg, mp1, mp2);
  auto node = g_hooks.extract(hwnd);
  if (node.empty()) return result;
  const Hook& hook = *node.mapped();
  PFNWP previous = hook.record.previous;
  if (hook.cellFrame)
    if (CellData* cell = CellDataOf(hwnd)) previous = cell->previous;
  // What still arrives while the children go goes straight to the original procedure.
  if (reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWP_PFNWP)) == ReleasingProc)
    WinSubclassWindow(hwnd, previous);
  if (hook.cellFrame) {
    ReleaseCell(hwnd);
  } else {
    WinSetWindowPtr(hwnd, QWL_USER, nullptr);
  }
  return result;
}

Hook* NewHook(HWND hwnd, PFNWP proc, bool cellFrame) {
  auto hook = std::unique_ptr<Hook>(new (std::nothrow) Hook{proc, cellFrame, {nullptr}});
  if (!hook) return nullptr;
  Hook* raw = hook.get();
  g_hooks[hwnd] = std::move(hook);
  return raw;
}

}  // namespace

bool InstallSubclass(HWND hwnd, PFNWP proc) {
  Hook* hook = nullptr;
  try {
    hook = NewHook(hwnd, proc, false);
  } catch (const std::bad_alloc&) {
    hook = nullptr;
  }
  if (!hook) return false;
  hook->record.previous = WinSubclassWindow(hwnd, ReleasingProc);
  WinSetWindowPtr(hwnd, QWL_USER, &hook->record);
  return true;
}

PFNWP InstallFrameProc(HWND frame, PFNWP proc) {
  Hook* hook = nullptr;
  try {
    hook = NewHook(frame, proc, true);
  } catch (const std::bad_alloc&) {
    hook = nullptr;
  }
  // Without its hook the program's procedure still runs; only the release is lost.
  if (!hook) return WinSubclassWindow(frame, proc);
  hook->record.previous = WinSubclassWindow(frame, ReleasingProc);
  return hook->record.previous;
}

SubclassRecord* SubclassOf(HWND hwnd) {
  auto it = g_hooks.find(hwnd);
  return (it == g_hooks.end() || it->second->cellFrame) ? nullptr : &it->second->record;
}

}  // namespace kit

MRESULT CallPreviousProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  PFNWP previous = nullptr;
  if (CellData* cell = kit::CellDataOf(hwnd))
    previous = cell->previous;
  else if (SubclassRecord* record = kit::SubclassOf(hwnd))
    previous = record->previous;
  return previous ? previous(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

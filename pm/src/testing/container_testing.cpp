// The tests' door to the container: finding a record's cell and using the mouse on it.
#include <QTest>
#include <QWidget>

#include "pm/internal/bridge.h"
#include "pm/internal/window.h"
#include "pm/src/container/container_control.h"
#include "pm/src/container/container_window.h"
#include "pm/testing.h"
#include "testing_internal.h"

namespace {

// The widget showing the cell and the cell's centre in it.
QWidget* Cell(HWND hwndCnr, const RECORDCORE* rec, const FIELDINFO* field, QPoint* centre) {
  pm::cnr::Container* cnr = pm::cnr::ContainerOf(hwndCnr);
  if (!cnr || !rec) return nullptr;
  QRect rect;
  QWidget* widget = cnr->CellWidget(rec, field, &rect);
  if (!widget || rect.isEmpty()) return nullptr;
  // Scrolling it into sight happens at once; painting may follow.
  QCoreApplication::processEvents();
  cnr->CellWidget(rec, field, &rect);
  *centre = QPoint(rect.left() + std::min(rect.width() / 2, 40), rect.center().y());
  return widget;
}

}  // namespace

bool PmTestRecordPoint(HWND hwndCnr, const RECORDCORE* rec, const FIELDINFO* field, POINTL* where) {
  QPoint centre;
  QWidget* widget = Cell(hwndCnr, rec, field, &centre);
  pm::internal::Window* w = pm::internal::Find(hwndCnr);
  if (!widget || !w || !w->widget || !where) return false;
  *where = pm::internal::ToPm(*w, widget->mapTo(w->widget, centre));
  return true;
}

bool PmTestClickRecord(HWND hwndCnr, const RECORDCORE* rec, const FIELDINFO* field, int button) {
  QPoint centre;
  QWidget* widget = Cell(hwndCnr, rec, field, &centre);
  if (!widget) return false;
  pm::testing::ClickAt(pm::testing::LocateWidget(widget, centre), button);
  PmTestPumpUntilIdle();
  return true;
}

bool PmTestDoubleClickRecord(HWND hwndCnr, const RECORDCORE* rec, const FIELDINFO* field) {
  QPoint centre;
  QWidget* widget = Cell(hwndCnr, rec, field, &centre);
  if (!widget) return false;
  pm::testing::Target t = pm::testing::LocateWidget(widget, centre);
  if (!t.window) return false;
  QTest::mouseMove(t.window, t.pos);
  QTest::mouseDClick(t.window, Qt::LeftButton, {}, t.pos);
  PmTestPumpUntilIdle();
  return true;
}

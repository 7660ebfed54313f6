/*
 * Shows one Qt window with a notice about the program and returns the event loop's exit code.
 */
#include <QApplication>
#include <QLabel>

#include "runtime/system.h"

int main(int argc, char** argv) {
  // Comes before QApplication, which removes the options it recognises from argv.
  tn::SetCommandLine(argc, argv);
  QApplication app(argc, argv);
  QLabel window(
      "<h2>tnpad</h2><p>Your personal key ring is on its way.</p>"
      "<p>Coming next: pages of records with passwords, user names and URLs,<br>"
      "kept in a plain or an encrypted key ring file with rotating backups.</p>");
  window.setWindowTitle("tnpad");
  window.setMargin(24);
  window.show();
  return app.exec();
}

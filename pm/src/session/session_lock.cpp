// The session-lock watch: a receiver on connections of its own to the session and system
// buses, so that it never shares (or closes) a connection somebody else opened.
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QObject>
#include <memory>

#include "pm/session_lock.h"
#include "pm/win.h"

namespace {

const QString kSessionName = QStringLiteral("tn.pm.session-lock.session");
const QString kSystemName = QStringLiteral("tn.pm.session-lock.system");

// The login manager's object for the session this process belongs to, or empty outside
// a session.
QString OwnSessionPath(QDBusConnection& system) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSessionByPID"));
  call << static_cast<quint32>(::getpid());
  const QDBusReply<QDBusObjectPath> reply = system.call(call, QDBus::Block, 2000);
  return reply.isValid() ? reply.value().path() : QString();
}

}  // namespace

namespace pm::session {

class SessionLockReceiver : public QObject {
  Q_OBJECT

 public:
  SessionLockReceiver(HWND hwnd, ULONG msg, MPARAM mp1) : hwnd_(hwnd), msg_(msg), mp1_(mp1) {}

 public slots:
  void ScreenSaverActiveChanged(bool active) {
    if (active) Post();
  }
  void SessionLocked() { Post(); }

 private:
  void Post() {
    if (WinIsWindow(NULLHANDLE, hwnd_)) WinPostMsg(hwnd_, msg_, mp1_, nullptr);
  }

  HWND hwnd_;
  ULONG msg_;
  MPARAM mp1_;
};

}  // namespace pm::session

namespace {

std::unique_ptr<pm::session::SessionLockReceiver> g_receiver;

// Connects to a bus only where its address is known, so that no bus is ever started.
bool Watch(QDBusConnection::BusType type, const QString& name) {
  if (type == QDBusConnection::SessionBus && qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
    return false;
  if (type == QDBusConnection::SystemBus && qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS") &&
      ::access("/run/dbus/system_bus_socket", F_OK) != 0 && ::access("/var/run/dbus/system_bus_socket", F_OK) != 0)
    return false;
  QDBusConnection bus = QDBusConnection::connectToBus(type, name);
  if (!bus.isConnected()) {
    QDBusConnection::disconnectFromBus(name);
    return false;
  }
  if (type == QDBusConnection::SessionBus) {
    // Any sender and path: KDE answers on /ScreenSaver as well as /org/freedesktop/ScreenSaver.
    // GNOME's screen shield says the same under its own name.
    bool connected = false;
    for (const char* interface : {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"})
      connected |= bus.connect(QString(), QString(), QString::fromLatin1(interface), QStringLiteral("ActiveChanged"),
                               g_receiver.get(), SLOT(ScreenSaverActiveChanged(bool)));
    return connected;
  }
  const QString session = OwnSessionPath(bus);
  if (session.isEmpty()) {
    QDBusConnection::disconnectFromBus(name);
    return false;
  }
  return bus.connect(QStringLiteral("org.freedesktop.login1"), session,
                     QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), g_receiver.get(),
                     SLOT(SessionLocked()));
}

}  // namespace

BOOL PmWatchSessionLock(HWND hwnd, ULONG msg, MPARAM mp1) {
  PmStopWatchingSessionLock();
  if (!QCoreApplication::instance() || !WinIsWindow(NULLHANDLE, hwnd)) return FALSE;
  g_receiver = std::make_unique<pm::session::SessionLockReceiver>(hwnd, msg, mp1);
  const bool session = Watch(QDBusConnection::SessionBus, kSessionName);
  const bool system = Watch(QDBusConnection::SystemBus, kSystemName);
  if (!session && !system) g_receiver.reset();
  return session || system ? TRUE : FALSE;
}

void PmStopWatchingSessionLock() {
  if (!g_receiver) return;
  QDBusConnection::disconnectFromBus(kSessionName);
  QDBusConnection::disconnectFromBus(kSystemName);
  g_receiver.reset();
}

#include "session_lock.moc"

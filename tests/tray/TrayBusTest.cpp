// camtray on a desktop of its own: an X server (Xvfb) and a private session
// bus started here, with a stand-in tray watcher and notification server in
// this process. camtray_fake (camtray with the in-memory camera) runs as a
// child process, as camtray would on a desktop.
#include "TrayChannel.h"
#include "WaitFor.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

using mivo::test::WaitFor;

namespace {

// The watcher's well-known name: the tray looks for this service to register its icon, and
// StopWatcher releases it.
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

// The tray's watcher. Qt looks for IsStatusNotifierHostRegistered in its
// introspection before it offers an icon over the bus.
class FakeWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ HostRegistered)
    Q_PROPERTY(int ProtocolVersion READ Version)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ Items)
public:
    // Sender is the caller's unique bus name, taken from the incoming message; Service is the name
    // the item passed as its argument.
    struct Item {
        QString Sender, Service;
    };
    // Never cleared: after a restart a new FakeWatcher starts empty, which is how the test sees a
    // fresh registration.
    std::vector<Item> Registrations;
    // Always true, so the tray always finds a host to show its icon.
    bool HostRegistered() const { return true; }
    int Version() const { return 0; }
    // Services in the order they registered; a repeated registration is listed twice.
    QStringList Items() const {
        QStringList names;
        for (const Item& i : Registrations) names << i.Service;
        return names;
    }

public slots:
    void RegisterStatusNotifierItem(const QString& service) {
        // message() is valid here only because this slot runs for an incoming D-Bus call, as
        // QDBusContext requires.
        Registrations.push_back({message().service(), service});
        emit StatusNotifierItemRegistered(service);
    }
    // Host registrations are accepted and ignored.
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    // Declared so that introspection lists the watcher's signals; only
    // StatusNotifierItemRegistered is ever emitted.
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();
};

// The desktop's notification server: records the balloons.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Note {
        QString Summary, Body;
        int Timeout;
    };
    std::vector<Note> Notes;

public slots:
    // Keeps only the summary, body and timeout; the id returned is the 1-based count, so each note
    // gets a distinct, nonzero id.
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body, const QStringList&,
                const QVariantMap&, int timeout) {
        Notes.push_back({summary, body, timeout});
        return uint(Notes.size());
    }
    // Only body text is offered, so the tray has nothing richer to use.
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
    void CloseNotification(uint) {}
};

// Receives PageUpdate sent to this connection.
class PeerReceiver : public QObject {
    Q_OBJECT
public:
    // Codes in the order the signals arrive.
    std::vector<int> Codes;
public slots:
    void PageUpdate(int code) { Codes.push_back(code); }
};

// Starts a helper that writes one line (a display number, a bus address) on its output.
std::unique_ptr<QProcess> StartWithLine(const QString& program, const QStringList& args, QString& line) {
    // Returns null if the program has not started within 10 s, if no full line comes within 20 s,
    // or if the line is empty, for example when the helper exits without writing. Otherwise the
    // process keeps running and the caller owns it.
    auto p = std::make_unique<QProcess>();
    p->start(program, args);
    if (!p->waitForStarted(10000)) return nullptr;
    // WaitFor runs the event loop, which QProcess needs to pull the output into its buffer before
    // canReadLine can turn true.
    if (!WaitFor([&] { return p->canReadLine() || p->state() != QProcess::Running; }, 20000)) return nullptr;
    line = QString::fromUtf8(p->readLine()).trimmed();
    return line.isEmpty() ? nullptr : std::move(p);
}

// A null pointer is fine, and the pointer is reset at the end, so calling Stop twice does nothing
// the second time. The process gets 5 s after terminate before it is killed.
void Stop(std::unique_ptr<QProcess>& p) {
    if (!p) return;
    p->terminate();
    if (!p->waitForFinished(5000)) {
        p->kill();
        p->waitForFinished(5000);
    }
    p.reset();
}

// Items of a DBusMenu layout, by label: their ids.
void ReadLayout(const QDBusArgument& arg, QHash<QString, int>& ids) {
    // A DBusMenu node is (id, properties, array of children in variants); the walk is depth-first
    // and records each node after its children.
    int id = 0;
    QVariantMap props;
    arg.beginStructure();
    arg >> id >> props;
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        ReadLayout(child.variant().value<QDBusArgument>(), ids);
    }
    arg.endArray();
    arg.endStructure();
    // QHash::insert replaces, so of two items with the same label the one recorded last keeps the
    // key; items without a label, the root included, all map to "".
    ids.insert(props.value(QStringLiteral("label")).toString(), id);
}

// One X server and one bus serve the whole suite; each test gets its own connections, watcher,
// notification server, settings and home directories.
class TrayBusTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        QString display, address;
        // -displayfd 1 makes Xvfb write its display number to standard output, which is the line
        // StartWithLine waits for.
        xvfb_ = StartWithLine(QStringLiteral("Xvfb"),
                              {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")},
                              display);
        // --print-address=1 writes the bus address to standard output; if either helper fails, its
        // pointer stays null and every test's SetUp fails.
        bus_ = StartWithLine(QStringLiteral("dbus-daemon"),
                             {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")},
                             address);
        // Xvfb writes a bare number such as "99", and DISPLAY needs ":99".
        display_ = u':' + display;
        address_ = address;
    }
    static void TearDownTestSuite() {
        Stop(xvfb_);
        Stop(bus_);
    }

    void SetUp() override {
        // The checks are fatal, so no test runs without both helpers.
        ASSERT_TRUE(xvfb_) << "Xvfb did not start";
        ASSERT_TRUE(bus_) << "dbus-daemon did not start";
        // Qt hands back the existing connection for a name it already knows, so each connection
        // gets a new name from NextName.
        conn_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, NextName()));
        ASSERT_TRUE(conn_->isConnected());
        ASSERT_TRUE(conn_->registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notes_,
                                          QDBusConnection::ExportAllSlots));
        // The notification server is in place before any tray starts, so no balloon goes
        // unrecorded.
        ASSERT_TRUE(conn_->registerService(QStringLiteral("org.freedesktop.Notifications")));
        StartWatcher();
        // Display selection 0: the first test expects both the plug-in and the capture balloon
        // under it.
        WriteSettings("0");
    }

    void TearDown() override {
        // The trays are stopped first, while the watcher and the notification server are still on
        // the bus.
        for (auto& p : trays_) Stop(p);
        StopWatcher();
        if (conn_) {
            conn_->unregisterService(QStringLiteral("org.freedesktop.Notifications"));
            const QString name = conn_->name();
            // The local copy is dropped before the named connection is closed.
            conn_.reset();
            QDBusConnection::disconnectFromBus(name);
        }
    }

    // Static and never reset, so names stay unique across the suite: test1, test2, …; each SetUp
    // uses two of them.
    static QString NextName() { return QStringLiteral("test%1").arg(++connections_); }

    // The watcher on a connection of its own, so that it can go and come back.
    void StartWatcher() {
        watcherConn_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, NextName()));
        watcher_ = std::make_unique<FakeWatcher>();
        // ExportAllContents also exports the properties and signals that the tray inspects through
        // introspection.
        ASSERT_TRUE(watcherConn_->registerObject(QStringLiteral("/StatusNotifierWatcher"), watcher_.get(),
                                                 QDBusConnection::ExportAllContents));
        ASSERT_TRUE(watcherConn_->registerService(kWatcherService));
    }
    void StopWatcher() {
        if (!watcherConn_) return;
        const QString name = watcherConn_->name();
        // Closing the watcher's own connection releases its name, so the tray sees the watcher
        // vanish; the object is destroyed only after it has left the bus.
        watcherConn_.reset();
        QDBusConnection::disconnectFromBus(name);
        watcher_.reset();
    }

    void WriteSettings(const char* displaySelection) {
        QDir(config_.path()).mkpath(QStringLiteral("camtray"));
        QFile f(config_.path() + QStringLiteral("/camtray/camtray.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Apart from DisplaySelection the file never changes; DriverDesc is the name the tooltip
        // is expected to show ("USB Microscope Camera:Connected").
        f.write(QByteArray("[SOFTWARE/Nexolv/Camvue/VND2UVC]\nInstanceIndex=1\nii0001=SYSTEM/Class/0000/Settings\n"
                           "DisplaySelection=") +
                displaySelection + "\n[SYSTEM/Class/0000]\nDriverDesc=USB Microscope Camera\n");
    }

    QProcess* StartTray(const QString& program, bool capturing = true) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The child finds settings only in this test's directory: XDG_CONFIG_DIRS names a
        // subdirectory that is never created.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), config_.path() + QStringLiteral("/none"));
        env.insert(QStringLiteral("HOME"), home_.path());
        // A fixed C locale makes camtray choose English, which the expected balloon and notice
        // texts are written in.
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        // Under AddressSanitizer: the X keyboard library reads its strings with
        // strndup from buffers without a terminating NUL, which the strict
        // string check reports although strndup stops at the length. Only the
        // child that connects to X is spared that one check.
        QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        if (!asan.isEmpty()) {
            // Replaces only the exact text "strict_string_checks=1"; other ASAN options pass
            // through as they are.
            asan.replace(QStringLiteral("strict_string_checks=1"), QStringLiteral("strict_string_checks=0"));
            env.insert(QStringLiteral("ASAN_OPTIONS"), asan);
        }
        // camtray_fake reads this at start and sets its fake camera's capturing state from it; any
        // value other than 0 means capturing.
        env.insert(QStringLiteral("FAKE_CAMERA_CAPTURING"), capturing ? QStringLiteral("1") : QStringLiteral("0"));
        p->setProcessEnvironment(env);
        // The child's error output goes to the test's own, so its messages show in the test log.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The programs are looked up next to the test binary.
        p->start(QCoreApplication::applicationDirPath() + u'/' + program, QStringList{});
        // EXPECT rather than ASSERT, so the process is still stored and stopped in TearDown;
        // trays_ owns it and the returned pointer stays valid until then.
        EXPECT_TRUE(p->waitForStarted(10000));
        trays_.push_back(std::move(p));
        return trays_.back().get();
    }

    // A blocking call to the test object camtray_fake puts on the bus; after 20 s it gives an
    // error message instead of a reply.
    QDBusMessage CallTest(const QString& method, const QVariantList& args = {}) {
        QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("com.corvanta.Mivo.CamTrayTest"),
                                                        QStringLiteral("/Test"),
                                                        QStringLiteral("com.corvanta.Mivo.CamTrayTest"), method);
        m.setArguments(args);
        return conn_->call(m, QDBus::Block, 20000);
    }

    // Waits with the event loop running: the child may call the watcher and
    // the notification server in this process while it ends.
    static bool Finished(QProcess* p) {
        // A 20 s limit; the event loop keeps running while it waits.
        return WaitFor([p] { return p->state() == QProcess::NotRunning; }, 20000);
    }

    bool WaitForName(const QString& name) {
        // Asks the bus daemon, through this test's connection, whether anyone owns the name yet.
        return WaitFor([&] { return conn_->interface()->isServiceRegistered(name).value(); }, 20000);
    }

    // Static inline members, shared by every test in the suite and stopped once in
    // TearDownTestSuite.
    static inline std::unique_ptr<QProcess> xvfb_, bus_;
    static inline QString display_, address_;
    static inline int connections_ = 0;
    QTemporaryDir config_, home_;
    std::unique_ptr<QDBusConnection> conn_, watcherConn_;
    std::unique_ptr<FakeWatcher> watcher_;
    FakeNotifications notes_;
    std::vector<std::unique_ptr<QProcess>> trays_;
};

}  // namespace

TEST_F(TrayBusTest, TheIconRegistersShowsItsStateAndBalloonsAndReturnsToARestartedWatcher) {
    StartTray(QStringLiteral("camtray_fake"));
    // The first registration carries the item's service, through which the test reads the icon's
    // properties.
    ASSERT_TRUE(WaitFor([&] { return !watcher_->Registrations.empty(); }, 20000)) << "the icon never registered";
    const FakeWatcher::Item item = watcher_->Registrations.front();

    // The tooltip, as a tray host reads it: (icon name, pixmaps, title, text).
    QDBusMessage get = QDBusMessage::createMethodCall(item.Service, QStringLiteral("/StatusNotifierItem"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    // Properties.Get takes the interface and the property name, in that order.
    get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("ToolTip");
    QString tip;
    // Retried because the first reads can come before the tray's first tick. The tooltip is (icon
    // name, array of (width, height, bytes), title, text); the pixmaps are read only to get past
    // them.
    ASSERT_TRUE(WaitFor([&] {
        const QDBusMessage reply = conn_->call(get, QDBus::Block, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage) return false;
        const QDBusArgument arg = reply.arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>();
        QString iconName, title, text;
        arg.beginStructure();
        arg >> iconName;
        arg.beginArray();
        while (!arg.atEnd()) {
            int w, h;
            QByteArray bytes;
            arg.beginStructure();
            arg >> w >> h >> bytes;
            arg.endStructure();
        }
        arg.endArray();
        arg >> title >> text;
        arg.endStructure();
        // Title and text are joined, so the comparison below does not check where one ends and the
        // other begins.
        tip = title + text;
        return tip.contains(QStringLiteral("Connected"));
    }, 20000)) << qPrintable(tip);
    EXPECT_EQ(tip, "USB Microscope Camera:Connected");

    // Display selection 0 and a capturing camera: both balloons, once.
    ASSERT_TRUE(WaitFor([&] { return notes_.Notes.size() >= 2; }, 20000));
    // Lets any note already on its way come in, so that a third balloon would fail the count
    // below.
    QCoreApplication::processEvents();
    ASSERT_EQ(notes_.Notes.size(), 2u);
    EXPECT_EQ(notes_.Notes[0].Summary, "Web Camera is plugged in");
    EXPECT_EQ(notes_.Notes[1].Summary, "Web Camera starts to capture");
    for (const auto& n : notes_.Notes) {
        EXPECT_EQ(n.Body, " ");
        EXPECT_EQ(n.Timeout, 1000);
    }

    // The new watcher starts with an empty list, so a registration in it proves the icon
    // registered again.
    StopWatcher();  // the desktop's tray restarts
    StartWatcher();
    EXPECT_TRUE(WaitFor([&] { return !watcher_->Registrations.empty(); }, 20000)) << "the icon did not come back";
}

TEST_F(TrayBusTest, ASecondCamtrayEndsAndTheFirstEndsWhenTheSelectionGoes) {
    QProcess* first = StartTray(QStringLiteral("camtray_fake"));
    // Waits until the first tray owns the channel's name; otherwise the second could take it
    // first.
    ASSERT_TRUE(WaitForName(QString::fromLatin1(camtray::channel::kBusName)));
    // The real camtray and the fake one both have to see the name taken and end normally with code
    // 0.
    for (const char* program : {"camtray", "camtray_fake"}) {
        SCOPED_TRACE(program);
        QProcess* second = StartTray(QString::fromLatin1(program));
        ASSERT_TRUE(Finished(second));
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 0);
    }
    EXPECT_EQ(first->state(), QProcess::Running);

    // Taking the settings file away ends the first tray with code 0, as the controller tests
    // expect when the settings disappear after a good start.
    QFile::remove(config_.path() + QStringLiteral("/camtray/camtray.ini"));
    ASSERT_TRUE(Finished(first));
    EXPECT_EQ(first->exitCode(), 0);
}

TEST_F(TrayBusTest, WithoutASettingsFileCamtraySaysSoOnTheDesktopAndFails) {
    QFile::remove(config_.path() + QStringLiteral("/camtray/camtray.ini"));
    QProcess* tray = StartTray(QStringLiteral("camtray"));
    ASSERT_TRUE(Finished(tray));
    EXPECT_EQ(tray->exitStatus(), QProcess::NormalExit);
    // Code 1, and one notification whose summary is the program name and whose body names the
    // missing file.
    EXPECT_EQ(tray->exitCode(), 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(notes_.Notes.size(), 1u);
    EXPECT_EQ(notes_.Notes[0].Summary, "camtray");
    EXPECT_TRUE(notes_.Notes[0].Body.startsWith("camtray cannot start: its settings file camtray/camtray.ini"))
        << qPrintable(notes_.Notes[0].Body);
}

TEST_F(TrayBusTest, WithoutANotificationAreaCamtraySaysSoOnTheDesktopAndFails) {
    StopWatcher();  // and the X server has no tray either
    QProcess* tray = StartTray(QStringLiteral("camtray"));
    ASSERT_TRUE(Finished(tray));
    EXPECT_EQ(tray->exitCode(), 1);
    QCoreApplication::processEvents();
    // Other notes may come first, so any note with this beginning is enough.
    const auto said = std::find_if(notes_.Notes.begin(), notes_.Notes.end(), [](const FakeNotifications::Note& n) {
        return n.Body.startsWith("camtray cannot show its icon");
    });
    EXPECT_NE(said, notes_.Notes.end()) << "nothing said";
}

TEST_F(TrayBusTest, TheAnnouncedPeerHearsOfEffectsAndPans) {
    StartTray(QStringLiteral("camtray_fake"));
    ASSERT_TRUE(WaitFor([&] { return !watcher_->Registrations.empty(); }, 20000));
    const QString service = watcher_->Registrations.front().Service;
    ASSERT_TRUE(WaitForName(QStringLiteral("com.corvanta.Mivo.CamTrayTest")));

    PeerReceiver peer;
    // The empty service matches the signal from any sender on the channel's path and interface.
    ASSERT_TRUE(conn_->connect(QString(), QString::fromLatin1(camtray::channel::kObjectPath),
                               QString::fromLatin1(camtray::channel::kInterface),
                               QString::fromLatin1(camtray::channel::kPageUpdate), &peer, SLOT(PageUpdate(int))));
    // The Announce call is meant to make this connection the peer that hears PageUpdate; it must
    // get a reply before any codes are expected.
    const QDBusMessage announced = conn_->call(QDBusMessage::createMethodCall(
        QString::fromLatin1(camtray::channel::kBusName), QString::fromLatin1(camtray::channel::kObjectPath),
        QString::fromLatin1(camtray::channel::kInterface), QString::fromLatin1(camtray::channel::kAnnounce)));
    ASSERT_EQ(announced.type(), QDBusMessage::ReplyMessage) << qPrintable(announced.errorMessage());

    // Choose "Invert" the way a tray host does: open the menu, read it, click.
    QDBusMessage getMenu = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
    getMenu << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Menu");
    // The Menu property holds the object path of the item's DBusMenu; an empty path stops the
    // test.
    const QString menuPath = conn_->call(getMenu, QDBus::Block, 10000)
                                 .arguments()
                                 .value(0)
                                 .value<QDBusVariant>()
                                 .variant()
                                 .value<QDBusObjectPath>()
                                 .path();
    ASSERT_FALSE(menuPath.isEmpty());
    const auto menuCall = [&](const QString& method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(service, menuPath, QStringLiteral("com.canonical.dbusmenu"), method);
        m.setArguments(args);
        return conn_->call(m, QDBus::Block, 10000);
    };
    QHash<QString, int> ids;
    // AboutToShow lets the tray fill the menu first; GetLayout(0, -1, no property filter) returns
    // the whole tree, with the revision first and the layout at index 1. Retried until "Invert"
    // shows up.
    ASSERT_TRUE(WaitFor([&] {
        menuCall(QStringLiteral("AboutToShow"), {0});
        const QDBusMessage layout = menuCall(QStringLiteral("GetLayout"), {0, -1, QStringList()});
        if (layout.type() != QDBusMessage::ReplyMessage) return false;
        ids.clear();
        ReadLayout(layout.arguments().value(1).value<QDBusArgument>(), ids);
        return ids.contains(QStringLiteral("Invert"));
    }, 20000));
    // Event takes (id, "clicked", data, timestamp), which is how a tray host reports a click.
    menuCall(QStringLiteral("Event"), {ids.value(QStringLiteral("Invert")), QStringLiteral("clicked"),
                                       QVariant::fromValue(QDBusVariant(0)), 0u});
    ASSERT_TRUE(WaitFor([&] { return !peer.Codes.empty(); }, 20000));
    // Choosing Invert is expected to send code 0, the same as the menu command in the controller
    // tests.
    EXPECT_EQ(peer.Codes, std::vector<int>{0});

    const QDBusMessage pressed = CallTest(QStringLiteral("PressArrow"), {0});  // right
    ASSERT_EQ(pressed.type(), QDBusMessage::ReplyMessage) << qPrintable(pressed.errorMessage());
    ASSERT_TRUE(WaitFor([&] { return peer.Codes.size() >= 2; }, 20000));
    // The right arrow adds code 5 after the 0 from Invert.
    EXPECT_EQ(peer.Codes, (std::vector<int>{0, 5}));
    // The receiver lives on the stack, so it is disconnected before it goes.
    conn_->disconnect(QString(), QString::fromLatin1(camtray::channel::kObjectPath),
                      QString::fromLatin1(camtray::channel::kInterface), QString::fromLatin1(camtray::channel::kPageUpdate),
                      &peer, SLOT(PageUpdate(int)));
}

TEST_F(TrayBusTest, MenuAndWindowsArePainted) {
    StartTray(QStringLiteral("camtray_fake"));
    ASSERT_TRUE(WaitForName(QStringLiteral("com.corvanta.Mivo.CamTrayTest")));
    QTemporaryDir shots;
    // With CAMTRAY_SHOTS set, the pictures stay in that folder; otherwise they go with the
    // temporary directory.
    const QString folder = qEnvironmentVariableIsSet("CAMTRAY_SHOTS") ? qEnvironmentVariable("CAMTRAY_SHOTS") : shots.path();
    const QDBusMessage grabbed = CallTest(QStringLiteral("Grab"), {folder});
    ASSERT_EQ(grabbed.type(), QDBusMessage::ReplyMessage) << qPrintable(grabbed.errorMessage());
    // Grab returns false if any picture failed to save; menu_effects.png exists only if the menu
    // has an enabled submenu.
    EXPECT_TRUE(grabbed.arguments().value(0).toBool());
    for (const char* name : {"menu.png", "menu_effects.png", "zoom.png", "properties.png"})
        EXPECT_GT(QFileInfo(folder + u'/' + QString::fromLatin1(name)).size(), 500) << name;
}

#include "TrayBusTest.moc"

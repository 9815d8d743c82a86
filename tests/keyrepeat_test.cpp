// A key held down on X11: the program's connection has asked the server to repeat it as
// presses alone, so that a held Space clicks once. The flag is the asking client's own, which
// no other client can read; so the test asks on the connection the program's application
// opens, as the running program holds it.

#include "application.h"

#include <QTest>
#include <cstdlib>
#include <memory>

// The header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

class KeyRepeat : public QObject {
    Q_OBJECT

private slots:
    void aHeldKeyRepeatsAsPressesAlone()
    {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        QVERIFY2(x11 && x11->connection(), "runs on an X server (QT_QPA_PLATFORM=xcb)");
        auto* connection = static_cast<xcb_connection_t*>(x11->connection());
        // Changing no flag, the request answers with this client's flags as they are.
        xcb_generic_error_t* error = nullptr;
        const std::unique_ptr<xcb_xkb_per_client_flags_reply_t, decltype(&std::free)> flags(
            xcb_xkb_per_client_flags_reply(
                connection,
                xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 0, 0, 0),
                &error),
            &std::free);
        std::free(error);
        QVERIFY2(flags, "the server answers XKB's per-client flags");
        if (!(flags->supported & XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT))
            QSKIP("this X server cannot repeat a key as presses alone");
        QVERIFY2(flags->value & XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                 "the program's connection has a held key repeated as presses alone");
    }
};

int main(int argc, char* argv[])
{
    Application application(argc, argv); // the program's own, which asks at its start
    KeyRepeat test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "keyrepeat_test.moc"

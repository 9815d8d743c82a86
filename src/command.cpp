#include "command.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <new>

namespace {

// Restores the cursor however the command ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The message as a sentence, under the application's name.
void report(const QString& message)
{
    QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                          message.endsWith(u'.') ? message : message + u'.');
}

} // namespace

void runCommand(const std::function<void()>& command)
{
    QString failure;
    {
        WaitCursor cursor;
        try {
            command();
            return;
        } catch (const std::bad_alloc&) {
            failure = QStringLiteral("Out of memory");
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        } catch (...) {
            failure = QStringLiteral("Unknown error");
        }
    }
    report(failure); // with the normal cursor back
}

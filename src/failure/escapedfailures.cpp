// Finding the application's answer to failures outside a command.

#include "escapedfailures.h"

#include <QCoreApplication>

EscapedFailures* EscapedFailures::ofApplication() noexcept
{
    return dynamic_cast<EscapedFailures*>(QCoreApplication::instance());
}

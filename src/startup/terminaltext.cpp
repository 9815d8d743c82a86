// Arguments kept byte for byte, and echoed with escapes.

#include "terminaltext.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <algorithm>

namespace {

constexpr char16_t KeptByte = 0xDC00; // + the byte: a lone surrogate no UTF-8 decodes to

// bytes as UTF-8, each byte of an invalid sequence kept on its own.
[[maybe_unused]] QString keepingInvalidBytes(QByteArrayView bytes)
{
    QString text;
    for (qsizetype at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const qsizetype length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const QByteArrayView sequence = bytes.sliced(at, std::min(length, bytes.size() - at));
        const QString decoded = QString::fromUtf8(sequence);
        // Whatever is not valid UTF-8 (a stray byte, a cut or overlong sequence) comes back
        // as U+FFFD, which encodes to other bytes.
        if (sequence.size() == length && decoded.toUtf8() == sequence) {
            text += decoded;
            at += length;
        } else {
            text += QChar(char16_t(KeptByte + lead));
            ++at;
        }
    }
    return text;
}

} // namespace

QStringList givenArguments([[maybe_unused]] int argc, [[maybe_unused]] char* argv[])
{
#if defined(Q_OS_WIN)
    return QCoreApplication::arguments();
#else
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(keepingInvalidBytes(argv[i]));
    return arguments;
#endif
}

QString printable(const QString& text)
{
    QString shown;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t u = text[at].unicode();
        const bool pair =
            QChar::isHighSurrogate(u) && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        if (pair) {
            shown += text.sliced(at, 2);
            ++at;
        } else if (u >= KeptByte + 0x80 && u <= KeptByte + 0xFF) {
            shown += QStringLiteral("\\x%1").arg(u - KeptByte, 2, 16, QLatin1Char('0'));
        } else if (u < 0x20 || u == 0x7F) {
            shown += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        } else if ((u >= 0x80 && u < 0xA0) || QChar::isSurrogate(u)) {
            shown += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        } else {
            shown += QChar(u);
        }
    }
    return shown;
}

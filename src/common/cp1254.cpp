#include "common/cp1254.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace velmora {

namespace {
constexpr const char* kCodec = "windows-1254";
constexpr char kSubstitute = 0x1A;  // what the ICU codec writes for an unmappable character
}

bool cp1254Available()
{
    return QStringEncoder(kCodec).isValid() && QStringDecoder(kCodec).isValid();
}

QByteArray toCp1254(const QString& text)
{
    QStringEncoder encoder(kCodec);
    if (!encoder.isValid())
        return text.toLatin1();
    QByteArray out = encoder.encode(text);
    if (!out.contains(kSubstitute))
        return out;
    // One byte per code point: put '?' where the codec substituted a character it lacks.
    const QList<uint> points = text.toUcs4();
    if (points.size() != out.size())
        return out;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out.at(i) == kSubstitute && points.at(i) != uint(kSubstitute))
            out[i] = '?';
    }
    return out;
}

QString fromCp1254(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodec);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QString notInCp1254(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, n);
        if (fromCp1254(toCp1254(one)) != one && !out.contains(one))
            out += one;
        i += n - 1;
    }
    return out;
}

} // namespace velmora

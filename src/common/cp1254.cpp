#include "common/cp1254.h"

#include <QList>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <QStringEncoder>

namespace velmora {

namespace {
constexpr const char* kCodec = "windows-1254";
constexpr char kSubstitute = 0x1A;  // what the ICU codec writes for an unmappable character
// A text stored with a '?' in place of a character is a writer that did not refuse it first
// (notInCp1254Refusal): said here, where every file of the code page is encoded; the tests fail on it.
Q_LOGGING_CATEGORY(lcCp1254, "velmora.cp1254")
}

bool cp1254Available()
{
    return QStringEncoder(kCodec).isValid() && QStringDecoder(kCodec).isValid();
}

namespace {
// The bytes of the text, a '?' for each character the code page lacks (each put into *lost).
QByteArray encodeCp1254(const QString& text, QList<uint>* lost)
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
        if (out.at(i) == kSubstitute && points.at(i) != uint(kSubstitute)) {
            out[i] = '?';
            lost->append(points.at(i));
        }
    }
    return out;
}
} // namespace

QByteArray toCp1254(const QString& text)
{
    QList<uint> lost;
    QByteArray out = encodeCp1254(text, &lost);
    if (!lost.isEmpty())
        qCWarning(lcCp1254) << "written as '?':" << QString::fromUcs4(reinterpret_cast<const char32_t*>(lost.constData()), lost.size());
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
        QList<uint> lost;
        if (fromCp1254(encodeCp1254(one, &lost)) != one && !out.contains(one))
            out += one;
        i += n - 1;
    }
    return out;
}

QString notInCp1254Refusal(const QString& caption, const QString& text, const QString& fileName)
{
    const QString missing = notInCp1254(text);
    if (missing.isEmpty())
        return {};
    QStringList each;
    for (qsizetype i = 0; i < missing.size(); ++i) {
        const qsizetype n = missing.at(i).isHighSurrogate() && i + 1 < missing.size() ? 2 : 1;
        each << u'"' + missing.mid(i, n) + u'"';
        i += n - 1;
    }
    return QStringLiteral("\"%1\" alanındaki \"%2\" metni %3 dosyasına olduğu gibi yazılamaz: dosyanın Türkçe "
                          "(Windows-1254) karakter takımında %4 karakteri yok.\n\rKayıt yapılmadı; bu karakter yerine "
                          "başka bir karakter yazın.")
        .arg(caption.simplified(), text, fileName, each.join(QStringLiteral(", ")));
}

} // namespace velmora

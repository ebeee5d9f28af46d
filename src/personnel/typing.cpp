#include "personnel/typing.h"

#include "common/turkish_text.h"

#include <QRegularExpression>

namespace velmora {

QString capitalizeWords(const QString& text)
{
    QString out = text;
    for (int k = 0; k < out.size(); ++k)
        if ((k == 0 || out[k - 1] == QLatin1Char(' ')) && out[k].isLetter())
            out.replace(k, 1, TrUpperCase(QString(out[k])));
    return out;
}

QString latinWordStarts(const QString& text)
{
    static const QString from = QStringLiteral("ÇĞÖÜİŞçğöüış");
    static const QString to = QStringLiteral("CGOUIScgouis");
    QString out = text;
    for (int k = 0; k < out.size(); ++k) {
        const int i = from.indexOf(out[k]);
        if (i >= 0 && (k == 0 || out[k - 1] == QLatin1Char(' ')))
            out[k] = to[i];
    }
    return out;
}

bool isMoneyText(const QString& text)
{
    static const QRegularExpression money(QStringLiteral("^-?([0-9]+|[0-9]{1,3}(\\.[0-9]{3})+)(,[0-9]+)?$"));
    const QString t = text.trimmed();
    return t.isEmpty() || money.match(t).hasMatch();
}

QString moneyTextMessage(const QString& caption, const QString& text)
{
    return QStringLiteral("\"%1\" alanına girilen \"%2\" geçerli bir tutar değildir!\n\r"
                          "Tutarı rakamla, kuruşunu virgülle ayırarak giriniz (örnek: 35.000,50).\n\rKayıt yapılmadı.")
        .arg(caption, text.trimmed());
}

} // namespace velmora

/*
 * Holds the fixed list of help topics and reads their texts from the program folder. The list
 * serves two ends: it gives the titles in their order, and it decides which names loadHelpText()
 * accepts, so a new help text needs an entry here before it can be loaded.
 */
#include "shell/help_topics.h"

#include "common/paths.h"

#include <QFile>

namespace velmora::shell {

const QList<HelpTopic>& helpTopics()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const QList<HelpTopic> topics = {
        {QStringLiteral("Giriş ve Anamenü Seçenekleri"), QStringLiteral("ygiris")},
        {QStringLiteral("Personel Sicil Bilgileri Giriş Bölümü"), QStringLiteral("ysicil")},
        {QStringLiteral("Vergi ve SGK Oranları"), QStringLiteral("yvergi")},
        {QStringLiteral("Firma Açılış ve Değişiklik"), QStringLiteral("yfirma")},
        {QStringLiteral("Bordro Giriş ve Raporlamaları"), QStringLiteral("ybordro")},
        {QStringLiteral("Günlük Fazla Mesai Girişleri"), QStringLiteral("ypuantaj")},
        {QStringLiteral("Aylık Puantaj İşlemeleri"), QStringLiteral("yapuantaj")},
        {QStringLiteral("Saat Puantaj ve Fazla Mesai Girişi"), QStringLiteral("yspuantaj")},
        {QStringLiteral("Bireysel Emeklilik ve Şahıs Sigortaları"), QStringLiteral("yemeklilik")},
        {QStringLiteral("Personel Cari Hesap İşlemleri"), QStringLiteral("ycarihesap")},
        {QStringLiteral("Ücret Artış İşlemleri"), QStringLiteral("yartis")},
        {QStringLiteral("Avans Ödeme İşlemleri"), QStringLiteral("yavans")},
        {QStringLiteral("İzin Ücret Ödeme İşlemleri"), QStringLiteral("yizin")},
        {QStringLiteral("Sendika ve Sendikalılar İşlemleri"), QStringLiteral("ysendika")},
        {QStringLiteral("e Beyanname Gönderme İşlemleri"), QStringLiteral("yebeyan")},
        {QStringLiteral("Parça Ücret Giriş İşlemleri"), QStringLiteral("yppuantaj")},
        {QStringLiteral("Meslek Kodları Bölümünün Kullanımı"), QStringLiteral("ymeslek")},
        {QStringLiteral("Personel Günlük İzin Takip İşlemleri"), QStringLiteral("yizintakip")},
        {QStringLiteral("Yıllık İzin Takip İşlemleri"), QStringLiteral("yillikizin")},
        {QStringLiteral("Yıllık İzin Kullanım Takip İşlemleri"), QStringLiteral("yillikizinkullan")},
    };
    return topics;
}

QString helpFilePath(const QString& file)
{
    return Paths::shipped(QStringLiteral("help/") + file);
}

std::optional<QString> loadHelpText(const QString& file)
{
    // The name is compared exactly, upper and lower case included: "yfirma" passes and leads to
    // help/yfirma, while "YFIRMA" or "../yfirma" matches no topic and gives nullopt before a file
    // is opened.
    bool known = false;
    for (const HelpTopic& t : helpTopics())
        known = known || t.file == file;
    if (!known)
        return std::nullopt;
    QFile f(helpFilePath(file));
    // Callers get the same nullopt here as for an unknown name; a file that opens but is empty
    // gives an empty string instead.
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Help texts ship as UTF-8 (plain text or HTML).
    return QString::fromUtf8(f.readAll());
}

} // namespace velmora::shell

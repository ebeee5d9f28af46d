/*
 * Builds window titles from one table of fixed caption starts with the company's name put after
 * them. One function goes through the table for windows that exist, the other looks up a single
 * new window in it.
 */
#include "shell/captions.h"

#include "common/session.h"
#include "shell/windows.h"

#include <QWidget>
#include <utility>

namespace velmora::shell {

namespace {
// The first text must match the window's registered name letter for letter, or the window keeps
// its old title. The second ends with its own separator, because the name follows directly.
const std::pair<const char*, const char*> kCaptions[] = {
    {"BordroFor", "Velmora - Aylık Bordro - "},
    {"ozlukraporF", "Velmora - Personel Sicil Raporu - "},
    {"ozluk", "Velmora -  Özlük İşlemleri - "},
    {"MuhtasarF", "Velmora - Muhtasar ve SGK Beyanname Hazırlama - "},
    {"aylikpunajF", "Velmora - Puantaj İşlemleri - "},
    {"saatPuantajF", "Velmora - Saat Puantaj ve Mesai Girişleri - "},
    {"GelisGidisF", "Velmora - Personel Günlük Geliş Takip - "},
    {"yillikizinF", "Velmora - Personel Yıllık İzin Takip - "},
    {"yillikizinkullanimF", "Velmora - Personel Yıllık İzin Takip - İzin Kullanımları - "},
    {"perscariF", "Velmora - Cari Hareket ve Ödeme - "}};
} // namespace

void setCompanyCaptions(const QString& companyName)
{
    for (const auto& [instance, caption] : kCaptions)
        if (QWidget* w = WindowRegistry::existing(QString::fromLatin1(instance)))
            w->setWindowTitle(QString::fromUtf8(caption) + companyName);
}

void applyCompanyCaption(const QString& instance, QWidget* w)
{
    // With no company open the window keeps the title it was made with.
    if (session().companyCode().isEmpty())
        return;
    for (const auto& [name, caption] : kCaptions)
        if (instance == QLatin1String(name))
            w->setWindowTitle(QString::fromUtf8(caption) + session().companyName());
}

} // namespace velmora::shell

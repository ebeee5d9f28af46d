#include "shell/captions.h"

#include "shell/windows.h"

#include <QWidget>

namespace velmora::shell {

void setCompanyCaptions(const QString& companyName)
{
    static const std::pair<const char*, const char*> captions[] = {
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
    for (const auto& [instance, caption] : captions)
        if (QWidget* w = WindowRegistry::find(QString::fromLatin1(instance)))
            w->setWindowTitle(QString::fromUtf8(caption) + companyName);
}

} // namespace velmora::shell

#pragma once
#include "common/row_fields.h"
#include "common/schema.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace velmora::leave {

// Annual paid leave in the company's leave file: one entitlement row per person and service
// year, one usage row per period of leave taken against an entitlement.
inline const QString kEntitlementTable = QStringLiteral("yillik_izin_takip");
inline const QString kUsageTable = QStringLiteral("yillik_izin_kullanim");

// Both tables share one layout of 70 fields; the usage table adds `yitakipid` after `izid`.
TableDef entitlementTableDef();
TableDef usageTableDef();
// Declares both tables for the leave file; safe to call more than once.
void registerAnnualLeaveTables();

// The fields of an annual leave row that the program reads or writes. A count that is written
// "emptied when 0" is optional; the others load an empty field as 0.
struct AnnualRow {
    qint64 izid = 0;
    qint64 yitakipid = 0; // usages only
    int perno = 0;
    QString pkod, adi, soyadi, kizlik_soyadi, cinsiyeti, ev_telefon, cep_tel;
    QDate giris_tarihi, cikis_tarihi;
    int izin_yili = 0;
    QDate bir_onceki_izin_kazan_tarih;
    std::optional<int> eksik_hastalik, eksik_askerlik, eksik_zorunluluk, eksik_devamsizlik, eksik_ara_verme,
        eksik_diger_neden, eksik_alinmayan_gun_top;
    QDate izin_kazandigi_tarih;
    std::optional<int> isyeri_kidemi;
    int izin_suresi = 0;
    std::optional<int> izin_isgunu, izin_hafta_tatili, izin_bayram_tatili, izin_resmi_tatil, yol_izni;
    QDate izin_cikis_tarihi, izin_bitis_tarihi, izin_ise_baslama_tarihi;
    std::optional<int> gun_sayisi;
    QDate izin_basvuru_tarihi;
    QString calistigi_bolum, gorevi, izin_adres_genel, aciklama;
    QDate islemtarihi;
    QString isyeri;
    std::optional<int> onceki_yillik_izin;
    QString yenibostext1, yenibostext2, yenibostext3, yenibostext4;

    // Remaining days are never stored: earned less used, an empty used count being 0.
    int kalan() const { return izin_suresi - izin_isgunu.value_or(0); }
    int used() const { return izin_isgunu.value_or(0); }
    // The usage text of an entitlement, its four pieces joined.
    QString usageText() const;
    void setUsageText(const QString& text);
};

FieldList<AnnualRow> entitlementFields();
FieldList<AnnualRow> usageFields();

// The usage text: entries "dd.mm.yyyy-dd.mm.yyyy/<workdays>Gün" joined by " + ", stored in four
// pieces of 50 characters; characters beyond the 200th are not kept.
inline const QString kUsageSeparator = QStringLiteral(" + ");
QString usageEntry(const QDate& first, const QDate& last, int workdays);
std::array<QString, 4> usageTextPieces(const QString& text);

} // namespace velmora::leave

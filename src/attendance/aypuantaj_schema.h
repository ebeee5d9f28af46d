#pragma once
#include "common/row_fields.h"
#include "common/schema.h"

#include <QString>
#include <vector>

namespace velmora::attendance {

// One saved attendance row of `aypuantaj`: one person in one payroll month. Hours are kept
// as hours,minutes x 100 (1,30 -> 130); amounts are TL.
struct SheetRow {
    qint64 pid = 0;
    QString bordro_ay;     // "202303"
    QString personel_kodu;
    int perno = 0;         // never written by the sheet
    int gun = 0;           // days the month counts for this person
    double ncarpan = 0, hcarpan = 0;
    double ntoplam = 0, htoplam = 0, gtoplam = 0;
    QString aciklama;      // name
    double gucret = 0;
    double nmucret = 0, hmucret = 0, tmucret = 0;
    int aydakigun = 0;
    double calismasaati = 0, aydakimaasi = 0;
    int ucizinli = 0, ucretsizizin = 0;
    QString eksikgunnedeni;
    int normal_gun = 0;
    double normal_ucret = 0;
    int tatil_gun = 0;
    double tatil_ucret = 0;
    int toplam_gun = 0;
    double toplam_ucret = 0;
    int sgk_gun = 0;
    double ikramiye = 0, ilaveucret = 0, isriski = 0, aileyardimi = 0, yolparasi = 0, yakacakparasi = 0,
           cocukyardimi = 0, yemekparasi = 0;
    double saatucreti = 0;
    int normal_mesai_saat = 0, tatil_mesai_saat = 0;
    double kidem_tazminati = 0, ihbar_tazminati = 0;
    double ucretten_kesinti_saat = 0, ucretten_kesinti_tutar = 0;
    // The kind of wage the row's daily wage was built from: "E" gross, "H" an agreed net; empty
    // on a row saved before the kind was kept (the card's kind is then taken).
    QString ucret_bruttenmi;
    // Where the daily wage came from: kWageFromCard (built from the card), kWageChosen (typed,
    // halved, corrected or kept by the clerk), empty on a row saved before this was kept (the
    // row cannot tell). With it the card's wage it was built from, or the card's wage the clerk
    // last saw beside a chosen one: the figure (monthly, or daily for a card paid by the day)
    // and the kind ("E" gross, "H" net, "G" by the day).
    QString ucret_kaynagi;
    double kart_ucreti = 0;
    QString kart_ucret_turu;
    // The day counts the month's sources (the calendar, the dates of employment, the leave
    // register) gave the row when it was saved (sourceDaysText); empty on a row saved before it
    // was kept. A sheet opened again names the rows whose sources give other days now.
    QString kaynak_gunleri;
    // The hourly sheet's figures the row was fed from by "Saatlik Puantaj Veri Al" (the text time
    // keeping makes of the person's hourly row), or those it held at the last save that named them
    // changed; empty on a row never fed, or saved before they were kept. A sheet opened again names
    // the rows whose hourly-sheet figures differ now.
    QString saatlik_puantaj;
};

// `aypuantaj.ucret_kaynagi`.
inline const QString kWageFromCard = QStringLiteral("KART");
inline const QString kWageChosen = QStringLiteral("ELLE");
// `aypuantaj.kart_ucret_turu` of a card paid by the day.
inline const QString kCardPaidByDay = QStringLiteral("G");

// Every column of `aypuantaj` in table order with the member it loads into.
struct SheetColumn {
    ColumnDef column;
    Field<SheetRow>::Member member;
};
const std::vector<SheetColumn>& sheetColumns();
const std::vector<Field<SheetRow>>& sheetFields();

// The columns the sheet's save writes (never `perno`, `gtoplam`, `aydakigun`, `calismasaati`,
// `aydakimaasi`, `tatil_ucret`, `sgk_gun`, `cocukyardimi`, `kidem_tazminati`, `ihbar_tazminati`).
const std::vector<Field<SheetRow>>& savedFields();

inline const QString kTable = QStringLiteral("aypuantaj");

// `aypuantaj`: one row per (`bordro_ay`, `personel_kodu`).
TableDef aypuantajTable();
// `silinenpuantaj`: a person's saved sheet row of a month that was deleted (the correction
// window's delete, the sheet's "Sil", another copy's), kept until a row of his is saved again or a
// payroll run computes him from his card: the run asks about him as about a person without a row,
// also when the month has no row left.
inline const QString kDeletedRowsTable = QStringLiteral("silinenpuantaj");
TableDef deletedSheetRowsTable();

// Declares `aypuantaj` for company files; start-up and tests call it before files are opened.
void registerAttendanceTables();

} // namespace velmora::attendance

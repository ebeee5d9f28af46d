#pragma once
#include "common/row_store.h"
#include "common/working_period.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::declarations {

// The declaration tab's own restrictions of the payroll rows: law number, document type,
// hazard class (or "E" for the retired) and, for a workplace declaration, the workplace.
struct DeclarationFilter {
    bool lawOn = false;
    QString law;      // `SSKkanunno`
    bool documentOn = false;
    QString document; // the combo text; its first two characters are the code
    bool hazardOn = false;
    QString hazard;   // "1".."12" or "E"
    bool workplaceOn = false;
    QString workplace; // `isyeri`
};

// The months of a declaration: the working month, and for a quarterly one the two before it
// (reaching into the year before in January and February), oldest first.
std::vector<WorkingPeriod> declarationMonths(const WorkingPeriod& month, bool quarterly);

enum class RowOrder { ByDocumentAndLaw, ByMonth };

// A payroll row as the declarations read it: the `bordro` columns of declarationColumns(),
// typed, read straight from the file. An empty column reads as 0, an empty text or an invalid
// date; the day counts and the hazard class keep "empty" apart from 0.
struct DeclarationRow {
    QString bordro_ay, personel_kodu, SSKbelgeturu, SSKkanunno, ssk_sicil_no, tc_kimlik_no, personel_adi, personel_soyadi,
        personel_kiz_soyad, eksikgunnedeni, istencikisnedeni, muh_kodu, emekli, isyeri;
    double ssk_matrahi = 0, ikramiye = 0, toplam_brut_ucret = 0, ucretliizin = 0, gv_matrahi = 0, ozel_indirim = 0,
           gelir_vergisi = 0, asgari_gecim_onceki_ay = 0, damga_vergisi = 0, yevmiye = 0;
    std::optional<int> ssk_gun, yillik_izinli_gun, ucretsizizin, tehlike_derecesi;
    qint64 bos_integ3 = 0, sakat = 0;
    QDate giris_tarihi, cikis_tarihi;

    DeclarationRow() = default;
    // The same columns of a row of the table (a row built or read elsewhere).
    DeclarationRow(const Row& row); // NOLINT(google-explicit-constructor): a row stands for its declaration row
};

// The payroll rows of the months by `bordro_ay` (never through a year filter), restricted by the
// tab, with the hazard-class-99 rows left out unless asked for. Ties go by personnel code.
// Every value is bound. Throws DbError.
std::vector<DeclarationRow> declarationRows(const QSqlDatabase& db, const std::vector<WorkingPeriod>& months,
                                            const DeclarationFilter& filter, bool withHazard99, RowOrder order);

bool isHazard99(const DeclarationRow& row);

// The `bordro` columns the declarations read, and those columns (or only the `wanted` ones of
// them, the others left empty) of the rows that pass `where` (values bound). Throws DbError.
const QStringList& declarationColumns();
std::vector<DeclarationRow> selectDeclarationRows(const QSqlDatabase& db, const Where& where, const std::vector<Order>& order = {},
                                                  const QStringList& wanted = {});

// A bonus inside the SGK premium base: the wage earned and the bonus share, in kuruş, adding up
// to the base. Under the ceiling the bonus counts whole; above it only what the gross without
// the bonus leaves free under the capped base.
struct BonusSplit {
    std::int64_t wage = 0;
    std::int64_t bonus = 0;
};
BonusSplit splitBonus(double gross, double bonus, double base, double ceiling);

// The minimum-wage stamp-tax exemption of a row, as the payroll took it: the stamp tax (rate
// per mille) of the minimum wage of the row's SGK days, when the row has a minimum-wage
// exemption base; never more than the stamp tax of a row that was left none.
double stampExemption(const DeclarationRow& row, double dv, double asgariucret);

// A date as "ddmm" when it lies in the month, else empty.
QString dayMonthIn(const QDate& date, const WorkingPeriod& month);
// A name usable as part of a file name: characters a file name cannot hold are dropped.
QString fileNamePart(const QString& text);

} // namespace velmora::declarations

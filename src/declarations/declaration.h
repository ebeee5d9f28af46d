#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora::declarations {

// A grid of the declaration editor as cell texts: `headerRows` title rows, then data rows.
// Cells outside the grid read as empty; writing outside it is ignored.
class Grid {
public:
    Grid() = default;
    Grid(int rows, int columns, int headerRows);

    int rowCount() const { return static_cast<int>(m_cells.size()); }
    int columnCount() const { return m_columns; }
    int headerRows() const { return m_headerRows; }
    int firstDataRow() const { return m_headerRows; }

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    QStringList rowCells(int row) const;

    // Grows or cuts to `rows` (never fewer than the header rows plus one).
    void setRowCount(int rows);
    void setColumnCount(int columns);
    void appendRow() { setRowCount(rowCount() + 1); }

    // Empties every data row (the header rows stay).
    void clearData();
    // Rows below move up and the grid loses its last row; a grid cut to one row gets a
    // second row back. Nothing happens for a header row.
    void deleteRow(int row);
    // Column 0 of data row r shows r - headerRows + 1.
    void numberRows();
    // Writes the header rows from the given titles (one list per header row).
    void setHeaders(const QList<QStringList>& titles);

private:
    int m_columns = 0;
    int m_headerRows = 1;
    QList<QStringList> m_cells;
};

// One of the three person groups of the general information: taxpayer, preparer, filing party.
struct PersonGroup {
    QString tc;           // `TC_Edit`
    QString vergi;        // `Vergi_Edit`
    QString soyadi;       // `soyadiEdit`
    QString adi;          // `adiEdit`
    QString ticaretSicil; // `Ticaret_SicilEdit`
    QString eposta;       // `epostaEdit`
    QString telefon;      // `telefonEdit`

    QStringList fields() const { return {tc, vergi, soyadi, adi, ticaretSicil, eposta, telefon}; }
    void setFields(const QStringList& f, int from = 0);
    void clear() { *this = PersonGroup(); }
};

// The e-declaration schema chosen on the top bar.
enum class Schema { Muhsgk15, Muhsgk2_7, Muh36, Other };

// Columns of the grids that several rules address.
namespace col {
inline constexpr int PayCode = 6, PayGross = 7, PayDocKind = 8, PayDate = 9, PayTax = 11, PayVat = 12;
inline constexpr int PayTc = 4, PayVkn = 5, PayAddressNo = 13, PayCountry = 14;
inline constexpr int SgkNature = 1, SgkDocumentType = 2, SgkLaw = 3, SgkSicil = 9, SgkTc = 10, SgkFirstName = 11,
                     SgkSurname = 12;
inline constexpr int SgkAccrual = 26;
inline constexpr int WorkplaceRegistryOffice = 3;
} // namespace col

// One withholding-tax and premium-service declaration as the editor holds it: the general
// information, the summary amounts and five grids of cell texts. Every rule of the
// declaration (checks, totals, work files, XML, lists) reads and writes this model.
class Declaration {
public:
    Declaration();

    PersonGroup vs;   // "Vergi Sorumlusunun"
    PersonGroup bd;   // "Beyannameyi Düzenleyen"
    PersonGroup bdvs; // "Beyannameyi Düzenleyen - Vergi Sorumlusunun"
    bool filerOther = false;   // `RadioButton2` "Diğer" (else "Vergi Sorumlusu")
    bool noFurther = false;    // `yokRadio` "Yok" (else "Var")

    QString taxOfficeName;     // `vergidairesiadiEdit`
    QString taxOfficeCode;     // `vergidairesikoduEdit`
    QString taxOfficeProvince; // `iliEdit`
    QString periodType;        // `donemtipiCombo`: "Aylık" or "3 Aylık"
    QString month;             // `ayCombo`: a month name
    QString year;              // `yiliEdit`
    QString branch;            // `subeEdit`

    // Summary edits of the taxable operations.
    QString ogst, vktt, terkinSonrasi, metv, tidv, netGv, beyanDv, toplamMuh, ucretDv, tazminatDv;

    Grid payments;   // `odemelerGrid`
    Grid taxable;    // `vergiyetabiGrid`
    Grid sgk;        // `SGKGrid`
    Grid taxNotice;  // `VergiBildirimiGrid`
    Grid workplaces; // `IsyeriBilgileriGrid`

    Schema schema = Schema::Muhsgk15;
    QString otherSchema = QStringLiteral("MUHSGK_15"); // `ebynversEdit`
    bool includeSgk = true;     // `SGKVarCheck`
    bool sgkSameAsBefore = false; // `CheckBox2` of the SGK tab

    // Counted by the prefill from the payroll; 0 until one has run.
    int minimumWageCount = 0;
    int otherWageCount = 0;

    QString schemaCode() const;

    // The editor's clearing operations.
    void clearPayments();      // "Listeyi Boşalt" of the payments
    void clearTaxable();       // `vergibosalt`: rows and the nine summary edits
    void clearSgk();           // `sgkbosalt`
    void clearWorkplaces();    // `CalisanIsyeribosalt`
    void clearTaxNotice();     // `VergiBildirimiBosalt`: columns 1-8 of the six rows
    void resetPaymentHeaders(); // "Başlıkları Güncelle"

    // The nine summary edits saved with the taxable operations, in file order.
    QList<QString*> savedSummary();
};

inline const QStringList kMonthNames{
    QStringLiteral("Ocak"), QStringLiteral("Şubat"), QStringLiteral("Mart"), QStringLiteral("Nisan"),
    QStringLiteral("Mayıs"), QStringLiteral("Haziran"), QStringLiteral("Temmuz"), QStringLiteral("Ağustos"),
    QStringLiteral("Eylül"), QStringLiteral("Ekim"), QStringLiteral("Kasım"), QStringLiteral("Aralık")};
inline const QStringList kPeriodTypes{QStringLiteral("Aylık"), QStringLiteral("3 Aylık")};

// Header titles of the grids (row 0, row 1), as the window and the model write them.
const QList<QStringList>& paymentHeaders();
const QList<QStringList>& taxableHeaders();
const QList<QStringList>& sgkHeaders();
const QList<QStringList>& taxNoticeHeaders();
const QList<QStringList>& workplaceHeaders();
const QStringList& taxNoticeRowLabels();

} // namespace velmora::declarations

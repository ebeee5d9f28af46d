#pragma once
#include "declarations/code_tables.h"
#include "declarations/declaration.h"
#include "declarations/declaration_lists.h"
#include "declarations/work_files.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QTabWidget;

namespace velmora {
class ShownMonth;
}

namespace velmora::declarations {

class TMuhtasarKodlarF;

// The declaration editor `MuhtasarF`: a view over one Declaration. Its edits and grids show
// the model; every rule (checks, totals, work files, XML, lists) runs on the model.
class TMuhtasarF : public QWidget {
    Q_OBJECT
public:
    // `codes` is the code lists window the pickers open (made here when none is given).
    explicit TMuhtasarF(TMuhtasarKodlarF* codes = nullptr, QWidget* parent = nullptr);

    // The declaration with what the edits hold now.
    Declaration& declaration();
    // Shows the model again after a rule changed it.
    void showDeclaration();
    TMuhtasarKodlarF* codes() const { return m_codes; }

    enum class GridId { Payments, Taxable, Sgk, TaxNotice, Workplaces };
    QTableWidget* grid(GridId g) const;

    // The window's operations.
    void saklaButClick();
    void acButtonClick();
    void VerileriAC2();
    // What the window holds now is what it loaded (the work files as read then): a save writes
    // only what the clerk changes after this.
    void rememberLoaded();
    void kontrolButtonClick();
    // "Kapat": the window hides once mayDropEdits lets it.
    void kapatButtonClick();
    // Edits made since the window loaded or saved its declaration (the prefill, "Kayıt'tan Aç",
    // "Kaydet") and not given up at the question below.
    bool hasUnsavedEdits();
    // Before such edits would go ("Kapat", the title bar's close, the program's close, another
    // company or month, the payroll's refill, `before` saying which): Yes saves them, No gives
    // them up, Cancel keeps them. True when the window may go on.
    bool mayDropEdits(const QString& before = QStringLiteral("Kapatmadan önce"));
    void EBYNAktarButtonClick();
    void PaketHazirlaButtonClick();
    void OdemeleriAktar();
    void VergiTopla();
    void DoldurIsyeri();
    void IsyerineBilgiVer();
    void writeListOf(ListKind kind);
    // "Satır Sil" on the current row of a grid (payments, taxable operations, workplaces).
    void deleteCurrentRow(GridId g);
    // Opens the code lists on a page; the full income type list remembers its target grid.
    void openCodes(CodeTable t, const QString& fullTarget = {});
    QString fullCodeTarget() const { return m_fullTarget; }

    // Leaving an edit of the general information or a grid cell: its checks and formats.
    void leaveEdit(QLineEdit* edit);
    // A tax office edit left: the three edits name one office (filled from the list or refused).
    void leaveTaxOfficeEdit(QLineEdit* edit);
    bool leaveCell(GridId g, int row, int column); // false: the move is cancelled
    // A key typed into a grid cell (not while a cell editor is open); true when consumed.
    bool gridKey(GridId g, int key, const QString& text);

    // The save dialogs (a file dialog in the program; tests answer directly): title, the
    // proposed name, the filter and the default suffix; empty when cancelled.
    std::function<QString(const QString&, const QString&, const QString&, const QString&)> chooseSavePath;
    // The company's workplaces for the workplace rows (the `isyeri` table in the program).
    std::function<QList<QVariantMap>()> workplaceSource;
    // "Vergi Bildirim Bilgilerini Getir": the payroll refills the tax notification rows.
    std::function<void()> refillTaxNotice;
    // The day the payment dates take their year from.
    std::function<QDate()> today;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The declaration read is the working month's: its period and the month shown.
    void holdWorkingMonth();
    struct Binding;
    void buildTopBar(class QVBoxLayout* layout);
    QWidget* buildGeneralTab();
    QWidget* buildGridTab(GridId g);
    QTableWidget* makeGrid(GridId g, const char* name);
    Binding& binding(GridId g);
    void pushGrid(GridId g);
    void pushEdits();
    void pullEdits();
    void onPick(CodeTable t, const QStringList& row);
    void formatRowMoney(GridId g, int row);
    QString stampDutyOfDeclaration() const;
    OutputContext outputContext() const;
    QString savePath(bool package, const QString& proposed);
    // The XML buttons: true (after saying which findings) when the e-declaration would reject it.
    bool refuseXml();

    Declaration m_decl;
    LoadedWorkFiles m_loaded;
    TMuhtasarKodlarF* m_codes;
    QTabWidget* m_tabs = nullptr;
    QHash<QString, QLineEdit*> m_edits;
    // Every digits box of the window holds digits only, no more than it takes; else its refusal.
    bool typedBoxesReadable() const;
    QList<Binding*> m_bindings;
    QHash<QString, QRadioButton*> m_radios;
    QCheckBox* m_sgkVar = nullptr;
    QCheckBox* m_sameAsBefore = nullptr;
    QComboBox* m_periodType = nullptr;
    QComboBox* m_month = nullptr;
    QLineEdit* m_schemaEdit = nullptr;
    QLabel* m_yearLabel = nullptr;
    QLabel* m_monthLabel = nullptr;
    QString m_fullTarget;
    bool m_pushing = false;
    // What a payments row's document date held before it was typed over, until the cell is left:
    // a typed date that is refused gives it back.
    QHash<int, QString> m_payDateBefore;
    // The month whose declaration the window holds: "Kaydet" writes only into that month's files.
    ShownMonth* m_shownMonth = nullptr;
    // The lines of the edits the clerk gave up at the question: not asked about again.
    QList<QStringList> m_givenUp;
};

} // namespace velmora::declarations

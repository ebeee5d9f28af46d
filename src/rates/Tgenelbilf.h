#pragma once
#include "rates/payroll_options.h"
#include "rates/rates_editor.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace velmora {

// The rates window: the dated rows of `vergi` (shared, or the company's own) and the
// program-wide payroll options. The rules live in RatesEditor and the options file; the
// window only shows values and passes on what the user does.
class Tgenelbilf : public QWidget {
    Q_OBJECT
public:
    explicit Tgenelbilf(QSqlDatabase ratesDb = QSqlDatabase(), QWidget* parent = nullptr);
    ~Tgenelbilf() override;

    rates::RatesEditor& editor() { return m_editor; }

    // Points the window at another rates table and sets the heading: the company's own rates
    // (with its code) or the shared ones (empty code).
    void setRatesSource(QSqlDatabase db, const QString& ownRatesCompanyCode);

    // The options as the controls show them, saved or not.
    rates::PayrollOptions options() const;
    void setOptions(const rates::PayrollOptions& o);
    // Reads `Puantaj.pua` again into the overtime hours, the two declaration stamp taxes and
    // the nine switches (after the options were downloaded).
    void DVlerAl();

    // Buttons.
    void JvXPButton1Click(); // "Sakla"
    void JvXPButton2Click(); // "Vazgeç"
    void JvXPButton3Click(); // "Kapat"
    void JvXPButton4Click(); // "Yeni Oranlar İçin Dönem Ekle"
    void JvXPButton5Click(); // "Tüm Tarihleri Göster"
    void JvXPButton6Click(); // "Kaydı Sil"
    void JvXPButton7Click(); // "İnternetten Güncelle"
    void tfXPButton1Click(); // help

    // What "İnternetten Güncelle" and the help button run (set by the start-up wiring).
    void setDownloadAction(std::function<void()> f) { m_download = std::move(f); }
    void setHelpAction(std::function<void()> f) { m_help = std::move(f); }

    // The view follows the working month.
    void FormHide();
    // Opening from the task bar: the working month's rows, the last one current.
    void showLastRow();

protected:
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildBrackets();
    QWidget* buildPremiums();
    QWidget* buildAllowances();
    QWidget* buildLabourLaw();
    QWidget* buildButtons();

    QLineEdit* fieldEdit(const QString& field, const QString& objectName = {}, const QString& caption = {});
    QCheckBox* flagBox(const QString& field, const QString& caption);
    QLineEdit* optionEdit(const QString& objectName, const QString& caption);
    // Whether every figure of the window passes its box's rule; else the message for the first.
    bool figuresReadable() const;
    QCheckBox* optionBox(const QString& objectName, const QString& caption);

    void fieldTyped(const QString& field, const QString& text);
    void fieldLeft(const QString& field, QLineEdit* edit);
    void dateLeft(const QString& field, QLineEdit* edit);
    void optionLeft(QLineEdit* edit);
    void showRow();
    void showGrid();
    void gridRowChosen(int row);
    // The caption the window shows for a field of the row or an option's control.
    QString captionOf(const QString& fieldOrControl) const;

    rates::RatesEditor m_editor;
    QLabel* m_title = nullptr;           // Label102
    QTableWidget* m_grid = nullptr;      // DBGrid1
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_start = nullptr;        // JvDBDateEdit3
    QLineEdit* m_end = nullptr;          // JvDBDateEdit2
    QMultiHash<QString, QLineEdit*> m_edits;
    QHash<QString, QCheckBox*> m_flags;
    QHash<QString, QLineEdit*> m_optionEdits;
    rates::PayrollOptions m_shownOptions; // the options last put into the boxes
    QHash<QString, QCheckBox*> m_optionBoxes;
    // The options as the window last read them from the file: a save writes only those
    // changed since, into the file as it is then.
    rates::PayrollOptions m_loadedOptions;
    bool m_showing = false;
    std::function<void()> m_download;
    std::function<void()> m_help;
};

// The window of the run (created at start-up); null before.
Tgenelbilf* genelbilf();

namespace rates {
// Captions of the heading.
inline const QString kTitleShared = QStringLiteral("TÜM FİRMALAR İÇİN VERGİ VE SGK ORANLARI");
inline const QString kTitleOwnSuffix = QStringLiteral(" İÇİN VERGİ VE SGK ORANLARI");
} // namespace rates

} // namespace velmora

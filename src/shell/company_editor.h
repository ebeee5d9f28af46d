#pragma once
#include "shell/company_registry.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace velmora::shell {

// Messages of the company window ("\n\r" is a line break).
inline const QString kMsgOwnRatesQuestion = QStringLiteral(
    "VERGİ ORANLARINI ÖZEL SEÇERSENİZ, VERGİ ORANLARINI MANUEL\n\rGİRMENİZ GEREKECEKTİR! GENEL VERGİ ORANLARINDAN BİLGİ\n\rALMAYACAKTIR! ÖZELLEŞTİRMEYİ İPTAL ETMEK İSTERMİSİNİZ?");
inline const QString kMsgSaveQuestion = QStringLiteral("Değişiklikler kayıt edilecektir. Eminmisiniz?");
inline const QString kMsgNameEmpty = QStringLiteral("Firma adını boş geçemezsiniz.");
inline const QString kMsgCompanyExists = QStringLiteral(
    "Bu isimde kayıtlı firma mevcut!\n\rBu isimde firma oluşturmak için önce kayıtlı\n\rFirmayı silin");
inline const QString kMsgTimeClockExists = QStringLiteral(
    "Bu isimde kayıtlı parça işçilik mevcut!\n\rBu isimde parça işçilik oluşturmak için önce kayıtlı\n\rFirmayı silin");
inline const QString kMsgLeaveExists = QStringLiteral(
    "Bu isimde kayıtlı izin takip mevcut!\n\rBu isimde izin takip oluşturmak için önce kayıtlı\n\rFirmayı silin");
inline const QString kMsgCreateMissingFile = QStringLiteral("Firma dosyası bulunamadı! Oluşturulsunmu?");
inline const QString kMsgDeleteQuestion = QStringLiteral("Firma silinecektir. Eminmisiniz?");
inline const QString kMsgDeleteDataQuestion = QStringLiteral(
    "Bu firmayı silmeniz halinde girmiş olduğunuz\n\rbilgiler de silinecektir. İşlemi kesmek istermisiniz?");
inline const QString kMsgCannotDelete = QStringLiteral("Firma Silinemiyor!!!");
inline const QString kMsgLeaveUnsaved = QStringLiteral("Girişlerinizi kayıt etmeden çıkmak istiyormusunuz?");

// The registry row the company window shows, and what its buttons do with it: a new row, an
// edited row (its code fixed), save with the company's files and own copy, delete with the
// files. Questions and messages go through the prompter.
class CompanyEditor {
public:
    enum class State { Browse, Edit, Insert };
    enum class Result {
        Done,        // saved or deleted
        Declined,    // the user said no; nothing changed
        Refused,     // a check failed and was reported; nothing stored
        NothingToDo, // neither new nor changed
        Failed,      // a database or file error was reported
    };

    explicit CompanyEditor(QSqlDatabase registry);

    State state() const { return m_state; }
    bool isModified() const { return m_modified; }
    const CompanyRow& row() const { return m_row; }
    bool isEmpty() const { return m_state == State::Browse && m_row.fid == 0; }

    // Shows a stored row (false when it is gone); the first row when none is named.
    bool load(int fid);
    bool loadCode(const QString& code);
    void loadFirst();
    // "Yeni Firma Aç": a new row, `vergiozel` "H".
    void append(const QString& code = {});
    // An existing row put in edit state; with `markChanged` it counts as changed, so that a
    // save makes its missing files (the login's missing-files case).
    void edit(bool markChanged = false);
    // A typed change; a browsed row goes into edit state. The code of a stored row is fixed.
    void setField(const QString& field, const QVariant& value);

    // "Vazgeç": pending changes dropped (a new row is given up).
    void cancel();
    // "Sakla". `year` names the time-clock file made with the company.
    Result save(int year);
    // "Firma Sil".
    Result remove();
    // The caption the window shows for a field, for the refusal of a field another instance
    // changed too (the field's name when unset).
    void setCaptions(std::function<QString(const QString& field)> caption) { m_caption = std::move(caption); }
    // Hiding the window: false when the user keeps the unsaved entries.
    bool confirmHide();

private:
    Result saveNew(int year);
    Result saveEdited(int year);
    void afterDelete(int removedFid);

    CompanyTable m_table;
    CompanyRow m_row;
    CompanyRow m_loaded; // the stored row as shown: a save writes only what changed since
    std::function<QString(const QString&)> m_caption;
    State m_state = State::Browse;
    bool m_modified = false;
};

// A company save cut short (the program ended between the registry's row and the company file's
// own copy): at start, each copy left apart is written again from the registry's row, and the
// files of a new company whose row never reached the registry are removed. What was put right,
// in Turkish for the clerk; empty when nothing was left over.
QString mendCutShortCompanySaves(QSqlDatabase registry);
// Called after each write of a company save with the step's name ("note", "files", "copy",
// "registry"); for the tests that end the program there.
void setAfterCompanySaveWriteForTests(std::function<void(const char* step)> hook);

// The main window's company code box and year box (frmMain's `firmaedit`, `yiliedit`), through
// the accessors it installs (MainBoxes).
void setMainCompanyCode(const QString& code);
QString mainCompanyCode();
// The working year of the main window: the logged-in year, else its year box, else this year.
int mainWorkingYear();

} // namespace velmora::shell

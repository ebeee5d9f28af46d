#pragma once
#include "personnel/children.h"
#include "personnel/person_row.h"
#include "personnel/personnel_saver.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QTableWidget;
class QPushButton;

namespace velmora {

class TcocukF;
class TmeslekanaF;
class TozlukraporF;

// The personnel card `ozluk`: the list of persons, the card of one person with its tabs and
// the quick-entry grid. The rules live in PersonnelSaver, ChildrenStore and the wage and
// incentive functions; the card only moves values between its edits and a PersonRow.
class Tozluk : public QWidget {
    Q_OBJECT
public:
    explicit Tozluk(QSqlDatabase db, QWidget* parent = nullptr);

    // The windows the card works with, made after it: the list window whose shared list the
    // list panel shows, and the profession window of "Meslek Kodunu Bul".
    void attach(TozlukraporF* ozlukraporF, TmeslekanaF* meslekanaF);

    // What the personnel item of the main window runs before it shows the card.
    void prepare();
    // Rebuilds the shared list in the card's order (surname, code or name, ascending).
    void sirala();

    void setParamsLoader(PersonnelSaver::ParamsLoader loader) { m_loader = std::move(loader); }

    // The card's two pages: full entry ("Detaylı Giriş") and the quick-entry grid ("Hızlı Giriş").
    enum class Page { Card, QuickEntry };
    void showPage(Page page);
    Page page() const;

    // The list window's leaver box sets the card's "İşten Çıkanları Gösterme"; the card's
    // order follows it.
    void setHideLeavers(bool hide);

    // "Meslek Kodunu Bul": the profession window picks into this card's person.
    void MeslekKodunuBul();

    // "Yeni Personel", "Sakla", "Kaydı Sil", "Vazgeç".
    void JvXPButton26Click();
    SaveResult JvXPButton27Click();
    bool deleteCurrent();
    void cancelEdit();
    // The navigation buttons: first, previous, next, last.
    enum class Move { First, Previous, Next, Last };
    void move(Move where);
    // Moves the card to a person (asks first when an edit is pending). False when it stayed.
    bool showPerson(int pid);

    bool isEditing() const { return m_new || m_dirty; }
    const PersonRow& row() const { return m_row; }
    // The children recount of the card's person (`cocukhesaplaTEK`).
    void cocukhesaplaTEK();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Kind { Text, Money, Real, Date, Combo, Check, ReadOnly, Digits };
    struct Field;
    QWidget* buildCardPage();
    QWidget* buildListPanel();
    QWidget* buildQuickPage();
    QWidget* buildTab(const QList<Field>& fields);
    QWidget* buildChildrenTab();
    QWidget* editorFor(const Field& f);
    void bind(const QString& column, QWidget* editor, Kind kind);
    void fillEditors();
    void editorChanged(const QString& column);
    void loadCardOrder();
    std::optional<QDate> hideLeaversBefore() const;
    void showList(const QString& orderField, bool descending);
    void toggleListOrder();
    void applyListColumns();
    void listLetterTyped(const QString& letter);
    void fillDefinitionCombos();
    void workplaceChosen();
    void pageChanged(int index);
    bool confirmLeave();
    void reloadChildren();
    void netExit();
    void incentiveStartExit();
    void incentiveEndRecompute();
    void incentiveLawExit();
    void loadQuickGrid();
    void postQuickRow(int gridRow);
    PersonnelSaver saver() const;
    SaveOptions options() const;

    QSqlDatabase m_db;
    PersonnelSaver::ParamsLoader m_loader;
    PersonRow m_row;
    bool m_new = false;
    bool m_dirty = false;
    bool m_loading = false;
    bool m_suppliedCode = false;
    QList<int> m_pids;
    QHash<QString, QWidget*> m_editors;
    QHash<QString, Kind> m_kinds;

    QStackedWidget* m_pages = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableView* m_list = nullptr;
    TozlukraporF* m_ozlukraporF = nullptr;
    TmeslekanaF* m_meslekanaF = nullptr;
    QLineEdit* m_search = nullptr;
    QLineEdit* m_code = nullptr;
    QCheckBox* m_bySurname = nullptr;
    QCheckBox* m_byCode = nullptr;
    QCheckBox* m_capitals = nullptr;
    QCheckBox* m_duplicateCheck = nullptr;
    QCheckBox* m_hideLeavers = nullptr;
    QCheckBox* m_tcValidity = nullptr;
    QCheckBox* m_tcDuplicate = nullptr;
    QTableWidget* m_children = nullptr;
    QTableWidget* m_quick = nullptr;
    QList<int> m_quickDirty;
    int m_quickRow = -1;
    bool m_codeUnlocked = false;
    int m_shownPage = 0;
    TcocukF* m_childDialog = nullptr;
    QString m_sortDirection;
};

// The child dialog `cocukF` of the card's tab "Eş ve Çocuk".
class TcocukF : public QWidget {
    Q_OBJECT
public:
    explicit TcocukF(QWidget* parent = nullptr);
    void yeni();
    void fill(const ChildRow& child);
    ChildRow child() const;
    int recordNumber = 0; // the hidden record number: `aileid` of the child shown

signals:
    void saveRequested();
    void recountRequested();

private:
    QHash<QString, QWidget*> m_edits;
};

} // namespace velmora

#pragma once
#include "personnel/person_row.h"
#include "personnel/personnel_saver.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace velmora {

class CardBar;
class DocumentsTab;
class PhotoBox;
class CardFields;
class CardListPanel;
class ChildrenTab;
class QuickEntryPage;
class TcocukF;
class TmeslekanaF;
class TozlukraporF;
class EditedRecord;

// The personnel card `ozluk`: the frame holding the list panel, the card of one person with
// its tabs and the quick-entry page. The rules live in PersonnelSaver, the person rules,
// ChildrenStore and the wage and incentive functions; the card moves values between its
// edits and one PersonRow.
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
    void rebuildList();
    // The shared list highlights the card's person (nobody when it does not hold him).
    void highlightInList();

    void setParamsLoader(PersonnelSaver::ParamsLoader loader) { m_loader = std::move(loader); }

    // The card's two pages: full entry ("Detaylı Giriş") and the quick-entry grid ("Hızlı Giriş").
    enum class Page { Card, QuickEntry };
    void showPage(Page page);
    Page page() const;

    // The list window's leaver box sets the card's "İşten Çıkanları Gösterme"; the card's
    // order follows it.
    void setHideLeavers(bool hide);

    // "Meslek Kodunu Bul": the profession window picks into this card's person.
    void findProfession();

    // "Yeni Personel", "Sakla", "Kaydı Sil" (after its question), "Vazgeç" (after its question).
    void newPerson();
    SaveResult save();
    bool deletePerson();
    void cancelEdit();
    // The navigation buttons: first, previous, next, last.
    enum class Move { First, Previous, Next, Last };
    void move(Move where);
    // Moves the card to a person (asks first when an edit is pending). False when it stayed.
    bool showPerson(int pid);

    bool isEditing() const { return m_new || m_dirty; }
    // With an edit not saved, asks before the card goes ("Kapat" on either page, the title bar's
    // close, the program's close, another company): Yes saves it, No gives it up, Cancel keeps
    // the card with it. True when the card may go.
    bool mayClose();
    // "Kapat" (either page): the card hides once mayClose lets it.
    void closeClicked();
    const PersonRow& row() const { return m_row; }
    // Values another subsystem has just stored on the card's person (severance and notice
    // results): shown on the card without counting as an edit, so a later save keeps them.
    void takeStored(const Row& values);
    // The children recount of the card's person.
    void recountChildren();
    // "Personel Raporu" and a double click on "Adı": the list window, its list rebuilt.
    void showListWindow();
    // "Düzelt": the code of a new person becomes editable.
    void fixCode();

    // Another company or working year: the person, any pending edit, the quick-entry grid and
    // the child dialog are dropped, so nothing of the previous files is written into these.
    void forgetRecord();

    // "Kaydı Kopyala": an unsaved new person made from the card's person.
    void copyRecord();
    // The two "Panoya" buttons: hold the card's person for another company, and add the held
    // person as an unsaved new person of this one.
    void holdForOtherCompany();
    void addHeldRecord();
    // The photo boxes: load a picture file into `foto` (within the size limit), or clear it.
    void loadPhoto();
    void clearPhoto();
    // The picture file dialog, replaced by tests (empty: cancelled).
    std::function<QString()> choosePicture;
    DocumentsTab* documents() const { return m_documents; }
    // The empty page of the tab "Rapor ve Yazdırma" (`RaporS`), which the documents subsystem fills.
    QWidget* reportsPage() const { return m_reportsPage; }
    // A button placed on the card by another subsystem that runs one of the card's services
    // (`hook`, given the person's code), exactly as the card's own button of that service does;
    // enabled while the service is there.
    void addServiceButton(QPushButton* button, const QString& hook);
    // The persons of the card's list, in the card's order (its leaver box applied).
    const QList<int>& listedPids() const { return m_pids; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildCardPage();
    void connectBar(CardBar* bar);
    // A button whose handler a later subsystem adds under `hook` (argument: the person's code).
    void serviceButton(QPushButton* button, const QString& hook);
    void enableHookButtons();
    void codeTyped(const QString& text);
    void hideCodeEdit();
    void connectFieldRules();
    void fillEditors();
    void editorChanged(const QString& column);
    void loadCardOrder();
    std::optional<QDate> hideLeaversBefore() const;
    void showList(const QString& orderField, bool descending);
    void toggleListOrder();
    void fillDefinitionCombos();
    void workplaceChosen();
    // The profession's code or name left: the two name one profession of the list.
    void professionExit(QLineEdit* edit);
    void rememberProfession();
    void pageChanged(int index);
    bool confirmLeave();
    void reloadChildren();
    void startCopy(const PersonRow& source);
    void addChild();
    void changeChild();
    void removeChild();
    void netExit();
    void incentiveStartExit();
    void incentiveEndRecompute();
    void incentiveLawExit();
    PersonnelSaver saver() const;
    SaveOptions options() const;

    QSqlDatabase m_db;
    PersonnelSaver::ParamsLoader m_loader;
    PersonRow m_row;
    // The person as the card last read it from the file: a save writes only what differs from
    // it, and is refused when another instance changed those fields meanwhile.
    PersonRow m_loaded;
    void showLoaded(const PersonRow& row);
    bool m_new = false;
    EditedRecord* m_record = nullptr; // the person corrected, for the change of files
    bool m_dirty = false;
    bool m_ratesWarned = false; // the month's missing rates were told for this person
    QList<int> m_pids;

    CardFields* m_fields = nullptr;
    QStackedWidget* m_pages = nullptr;
    QTabWidget* m_tabs = nullptr;
    CardListPanel* m_listPanel = nullptr;
    ChildrenTab* m_childrenTab = nullptr;
    DocumentsTab* m_documents = nullptr;
    QWidget* m_reportsPage = nullptr;
    QList<PhotoBox*> m_photos;
    QuickEntryPage* m_quick = nullptr;
    TozlukraporF* m_ozlukraporF = nullptr;
    TmeslekanaF* m_meslekanaF = nullptr;
    QPair<QString, QString> m_professionShown; // the code and name as last taken
    QLineEdit* m_code = nullptr;
    QLineEdit* m_codeEdit = nullptr; // the code edit "Düzelt" shows for a new person
    QPushButton* m_fixCode = nullptr;
    QList<QPair<QPushButton*, QString>> m_hookButtons;
    QCheckBox* m_capitals = nullptr;
    QCheckBox* m_duplicateCheck = nullptr;
    QCheckBox* m_hideLeavers = nullptr;
    QCheckBox* m_tcValidity = nullptr;
    QCheckBox* m_tcDuplicate = nullptr;
    int m_shownPage = 0;
    TcocukF* m_childDialog = nullptr;
    QString m_sortDirection;
};

} // namespace velmora

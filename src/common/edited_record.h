#pragma once
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "common/working_period.h"

class QWidget;

namespace velmora {

class Row;

// A correction saved while its record is no longer in the open files (another company or
// working year was logged into, or the record was deleted meanwhile): nothing is written.
inline constexpr const char* kMsgRecordGone =
    "Düzeltilen kayıt açık dosyada artık bulunmuyor (firma/yıl değişmiş ya da kayıt silinmiş); "
    "kayıt yapılmadı.\n\rKaydı listeden yeniden seçiniz.";

// A save from a window whose shown month is no longer the working month (the month was moved
// in another window meanwhile): nothing is written until the window is opened again.
inline constexpr const char* kMsgMonthMoved =
    "Pencerede gösterilen ay (%1) artık çalışma ayı (%2) değil; kayıt yapılmadı.\n\r"
    "Pencereyi çalışma ayında yeniden açıp işlemi tekrarlayınız.";

// Any other action of such a window on what it holds (an output, a print, a posting, a
// delete) once the working month moved on: nothing is done, nothing named after either month.
inline constexpr const char* kMsgMonthMovedAction =
    "Pencerede gösterilen ay (%1) artık çalışma ayı (%2) değil; işlem yapılmadı.\n\r"
    "Pencereyi çalışma ayında yeniden açıp işlemi tekrarlayınız.";

// The month a window bound to the working month shows: the working month when the window was
// shown (opened from the task bar or another window) or began its record. Once the working month
// has moved on (in another window), the window's saves are refused with kMsgMonthMoved until it
// is opened again or begins a new record: what it holds belongs to the month it showed. The
// declaration editor, which writes the month's work files rather than a table, keeps one of
// its own; the windows that correct stored records keep it through EditedRecord::bindToMonth.
class ShownMonth : public QObject {
    Q_OBJECT
public:
    explicit ShownMonth(QWidget* window);

    // The working month is now the one shown, until the window is opened again.
    void remember();
    // The window now holds what it read or prepared for `month` (a declaration): it shows that
    // month, also when it is opened again in another working month, until it reads another
    // month or remember() is called. Its actions act only while it is the working month.
    void hold(const WorkingPeriod& month);
    WorkingPeriod month() const { return m_month; }
    // True while the shown month is the working month (or none is shown yet); otherwise the
    // refusal is shown and false returned.
    bool mayWrite() const;
    // The same for any other action of the window on what it holds (kMsgMonthMovedAction).
    bool mayAct() const;
    // `action` as the window runs it: only while mayAct(). The window's outputs, prints,
    // postings and deletes are connected through it, so that none of them mixes the month
    // shown with the working month.
    std::function<void()> guarded(std::function<void()> action);
    // A month as the refusal names it: "Ocak 2024" (a text that is no month as it stands).
    static QString name(const WorkingPeriod& month);
    // kMsgMonthMoved for the shown (or the record's) month and the working month.
    static QString movedMessage(const QString& shown, const WorkingPeriod& working);

signals:
    void remembered(const WorkingPeriod& month);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WorkingPeriod m_month;
    bool m_held = false;
};

// The stored record a window is correcting. Every window that corrects stored records keeps
// one per table it writes, so that one rule holds for all of them:
// - when another company or working year is logged into, the window forgets the record it
//   holds: its key, its pending edits and the grids that hang on it (a key of the previous
//   files may name another record in the new ones);
// - a save whose record is no longer in the open file is refused with kMsgRecordGone,
//   never turned into an insert or into an update of another row.
class EditedRecord : public QObject {
    Q_OBJECT
public:
    struct Declaration {
        QString table;      // the declared table the window writes
        QString saveButton; // objectName of the window's button that saves it
        // The key of the stored record the window holds; null, empty or 0 for a new record.
        std::function<QVariant()> key;
        // Shows the stored record of a key for correcting, as picking it in the window does.
        std::function<void(const QVariant& key)> open;
        // Forgets the record: the key, the edits and the grids that hang on it.
        std::function<void()> drop;
    };

    // The record's file: a connection handle, or the function that gives the open one.
    EditedRecord(QWidget* window, QSqlDatabase db, Declaration declaration);
    EditedRecord(QWidget* window, std::function<QSqlDatabase()> db, Declaration declaration);
    ~EditedRecord() override;

    const Declaration& declaration() const { return m_declaration; }
    QWidget* window() const;
    QSqlDatabase db() const { return m_db(); }
    // The declared table's key column.
    QString keyColumn() const;
    // The held key; null when the window holds a new record.
    QVariant key() const;

    // Edits typed since the record was shown; a window that saves only changed records keeps
    // its flag here, so that a change of files drops it with the key.
    void markEdited(bool edited = true) { m_edited = edited; }
    bool isEdited() const { return m_edited; }

    // The window shows the records of the working month (advances, leave pay, private
    // insurance), `monthColumn` holding a record's month as six digits: a save is then refused
    // with kMsgMonthMoved when the working month moved since the window was shown or began its
    // record, or when the stored record held is of another month.
    void bindToMonth(const QString& monthColumn);
    bool isMonthBound() const { return m_shownMonth != nullptr; }
    // The window itself moved to another month (its own month picker): it shows the working
    // month now, whatever record it holds (a held record of another month is still refused).
    void showWorkingMonth();
    // The window begins a record: a stored one shown for correcting (called once its key is
    // set) or a new one. The stored record is taken as the window loaded it, and a window bound
    // to the month then shows the working month.
    void begin();
    // The window shows a record, perhaps the one it shows already (its edits filled again): a
    // record other than the one begun is begun, the one begun stays as loaded.
    void follow();

    // Two instances never undo each other's saves. Before writing a held record, the window
    // passes the row it is about to write: the columns its user did not change since begin()
    // are set to what the file holds now (another instance's change of them stays); when the
    // file changed a column the user changed too, the save is refused, the fields named by
    // their captions (record_edit's changedMeanwhileMessage), and false returned. A new record,
    // or one begun before the window took part, passes as it is.
    bool keepOthersChanges(Row& row) const;
    bool keepOthersChanges(QVariantMap& row) const;
    // The same without showing the refusal: its text, empty when the row may be written. A
    // writer calls it inside the transaction of its write, so that nothing another program
    // writes falls between the check and the write. A row of a person (a table of the company
    // file with a person code) is refused too when the person's card is no longer on file
    // (personGoneRefusal), unless the record held was of a person already gone when loaded.
    QString othersChangesRefusal(Row& row) const;
    // The check and the write in one transaction of the record's file: keepOthersChanges on
    // the row, then `write` (true when it wrote); the refusal is shown once the file is free
    // again. False when refused or when `write` wrote nothing (then nothing is written).
    bool writeKeepingOthersChanges(Row& row, const std::function<bool(Row&)>& write);
    bool writeKeepingOthersChanges(QVariantMap& row, const std::function<bool(QVariantMap&)>& write);
    // How the window reads a stored record, when its edits show the fields otherwise than the
    // file holds them (passwords kept enciphered): the loaded and the stored record are then
    // compared, and kept, as the window reads them. Unset: the row as the file holds it.
    void setReader(std::function<QVariantMap(const QVariant& key)> reader) { m_reader = std::move(reader); }
    // The caption the window shows for a column, for the refusal (the column's name when unset).
    void setCaptions(std::function<QString(const QString& column)> caption) { m_caption = std::move(caption); }
    // The caption of an edit: its label's text (the label whose buddy it is, or the label before
    // it in its form or grid row), without the trailing colon; empty when there is none.
    static QString captionOf(const QWidget* field);

    // Asked before every write of the record: true for a new record or a held one that is still
    // in the open file (and, bound to the month, of the month shown, which is still the working
    // month); otherwise the reason is shown (kMsgRecordGone, kMsgMonthMoved) and false returned.
    bool mayWrite() const;
    // Another company or year: edits dropped, then the window forgets the record.
    void invalidate();

    // Every live one and the ones of a window (the program's tests go through them).
    static QList<EditedRecord*> all();
    static QList<EditedRecord*> of(const QObject* window);

private:
    std::function<QSqlDatabase()> m_db;
    Declaration m_declaration;
    bool m_edited = false;
    ShownMonth* m_shownMonth = nullptr;
    QString m_monthColumn;
    std::optional<QVariantMap> m_loaded; // the stored record as begun, with its key
    bool m_personGoneAtLoad = false;     // the loaded record's person had no card then
    QString personRefusal(const Row& row) const;
    std::function<QString(const QString&)> m_caption;
    std::function<QVariantMap(const QVariant&)> m_reader;
};

} // namespace velmora

#pragma once
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace velmora {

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

    // Asked before every write of the record: true for a new record or a held one that is still
    // in the open file; otherwise kMsgRecordGone is shown and false returned.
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
};

} // namespace velmora

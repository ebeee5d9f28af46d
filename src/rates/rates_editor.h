#pragma once
#include "rates/rate_rules.h"
#include "rates/rates_store.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <functional>

namespace velmora::rates {

// The editing rules of the rates window without its widgets: the rows in view (the periods
// covering the working month, or all of them), the current row with its edit state, the
// rules run when an edit is left, and save, cancel and delete with their questions.
class RatesEditor {
public:
    enum class State { Browse, Edit, Insert };
    enum class SaveResult { Saved, NothingToSave, Refused };

    explicit RatesEditor(QSqlDatabase db = QSqlDatabase());

    // Points the editor at another rates table (the company's own or the shared one).
    void setDatabase(QSqlDatabase db);
    QSqlDatabase database() const { return m_db; }
    bool hasDatabase() const { return m_db.isValid() && m_db.isOpen(); }

    // ---- the view ----
    // Rows whose period starts on or before `first` and ends on or after `last`: for a month's
    // bounds exactly the rows covering the whole month. A row without an end never shows.
    void filterTo(const QDate& first, const QDate& last);
    // Every row ("Tüm Tarihleri Göster"), the current one the last.
    void showAll();
    bool showingAll() const { return m_all; }
    // Reads the rows again and stays on the same row when it is still in view.
    void refresh();
    const QList<RatesPeriod>& rows() const { return m_rows; }
    int currentIndex() const { return m_index; }
    // Moves to a row of the view; a pending edit is posted first as the window's grid did.
    void setCurrentIndex(int index);
    void last();

    // ---- the current row ----
    const RatesRow& current() const { return m_row; }
    QVariant value(const QString& field) const { return m_row.value(field); }
    State state() const { return m_state; }
    bool isEditing() const { return m_state != State::Browse; }

    // A typed value: the row is put into edit mode first (a new row when the view is empty).
    void setValue(const QString& field, const QVariant& value);
    // Leaving the edit of `field`: the next-bracket-start and premium-total rules. True when
    // the row changed.
    bool leave(const QString& field);
    // Leaving a date edit: a start without an end gets an end a year on; a period sharing a
    // day with another stored period is refused with one message naming the box (fieldCaption)
    // and listing the periods, and the edit is cancelled. Returns the overlapping periods
    // (empty when the dates are accepted).
    QList<RatesPeriod> leaveDate(const QString& field);

    // "Yeni Oranlar İçin Dönem Ekle": a new, empty row in insert mode.
    void append();
    // "Sakla": the totals and the unused brackets are set, the period checked and the row stored.
    SaveResult save();
    // "Vazgeç": asks first; true when the edit was dropped.
    bool cancel();
    // "Kaydı Sil": asks first; true when the row was deleted.
    bool remove();

    // The name the window shows for a field, for the refusal naming fields another instance
    // changed meanwhile (the field's own name when unset).
    std::function<QString(const QString& field)> fieldCaption;

private:
    void load();
    void beginEdit();
    void dropEdit();
    QString periodRefusal() const;
    QList<RatesPeriod> conflicts() const;

    QSqlDatabase m_db;
    QList<RatesPeriod> m_rows;
    int m_index = -1;
    RatesRow m_row;
    // The stored row as it was loaded: a correction writes only the fields changed since, and
    // is refused when another instance changed one of them meanwhile.
    RatesRow m_loaded;
    State m_state = State::Browse;
    bool m_all = true;
    QDate m_first;
    QDate m_last;
};

// Texts of the editor's questions.
inline const QString kAskCancel = QStringLiteral("Yapılan işlemler iptal edilecek.\n\rDevam edilsinmi?");
inline const QString kAskDelete = QStringLiteral("Bu kayıt silinecek.\n\rDevam edilsinmi?");
inline const QString kMsgNoStart = QStringLiteral("Dönemin başlangıç tarihini giriniz!");

} // namespace velmora::rates

#pragma once
#include "common/amount_text.h"
#include "common/enter_moves.h"
#include "personnel/person_row.h"
#include "personnel/personnel_lists.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace velmora {

// The card's edits bound to the columns of the person row: one editor per column, named after
// it. The tabs ask it for their editors; the card fills them from its row and hears every
// change the user makes.
class CardFields : public QObject {
    Q_OBJECT
public:
    // TextCombo: an editable list whose text is the value (a name typed or picked). Money, Real
    // and Count are figures: Money shown with thousands points and two decimals, Real as typed,
    // Count a whole number. Digits: an identifier of digits (a phone or an identity number).
    enum class Kind { Text, Money, Real, Date, Combo, TextCombo, Check, ReadOnly, Digits, Count };
    struct Field {
        const char* column;
        const char* caption;
        Kind kind = Kind::Text;
        Choices choices = {};
        // A figure's domain: never below 0 unless given (a wage, an allowance, a rate), a Count
        // whole; a text outside it is refused by name and kept as typed.
        std::optional<AmountRule> domain = std::nullopt;
    };

    explicit CardFields(QObject* parent = nullptr) : QObject(parent) {}

    // "İlk Harfi Büyük Yap" as the card's box stands.
    void setCapitals(std::function<bool()> on) { m_capitals = std::move(on); }

    // The editor of a column (named after it); a column shown on a second tab gets a disabled
    // copy named column + "_2".
    QWidget* editor(const Field& f, QWidget* parent);
    // A scrolling form of the fields, as the detail tabs show them.
    QWidget* form(const QList<Field>& fields, QWidget* parent);

    QWidget* widget(const QString& column) const { return m_editors.value(column); }
    template <class W> W* as(const QString& column) const { return qobject_cast<W*>(widget(column)); }

    // Shows the row's values in every editor; emits nothing. An amount or date box holding a text
    // that is no amount or date keeps it (so it is not silently replaced) until forgetTyped().
    void fill(const PersonRow& row);
    // Another person (or a new one) comes onto the card: typed texts are no longer kept.
    void forgetTyped() { m_invalid.clear(); }
    // A box the card clears (the exit date): its typed text goes with the value.
    void forgetTyped(const QString& column) { m_invalid.remove(column); }
    // The value the user typed or chose, in the row's form; empty for an amount or a date that
    // does not pass (it is then held as typed, see invalidEntry()).
    QVariant read(const QString& column);
    // The message for the first figure or date box whose text is no figure of its domain or no
    // date; empty when all pass.
    QString invalidEntry() const;
    // The caption the card shows for a column; the column's name when it has no editor.
    QString caption(const QString& column) const { return m_captions.value(column, column); }

signals:
    void edited(const QString& column);

private:
    QHash<QString, QWidget*> m_editors;
    QHash<QString, Kind> m_kinds;
    QHash<QString, QString> m_captions;
    QHash<QString, AmountRule> m_domains; // of the figure boxes
    QHash<QString, QString> m_invalid; // amount boxes holding a text that is no amount
    std::function<bool()> m_capitals;
    
};

// Choices from "value|shown" (or "value") texts.
Choices pairs(std::initializer_list<const char*> list);

} // namespace velmora

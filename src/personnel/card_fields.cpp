#include "personnel/card_fields.h"

#include "common/checked_entry.h"
#include "common/date_text.h"
#include "common/stored_choice.h"
#include "common/number_text.h"
#include "common/schema.h"
#include "personnel/pers_schema.h"
#include "personnel/typing.h"

#include <QApplication>
#include <QKeyEvent>

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QScrollArea>

#include <cmath>

namespace velmora {

namespace {
// The digits a digits box of the card takes: an identity number eleven, a tax number the ten
// of a company or the eleven of a person, a telephone a leading 0 and ten, a year and month six.
int digitsOf(const QString& column)
{
    if (column == QLatin1String("tesvik_basla_yilay"))
        return 6;
    return 11;
}

bool isTelephone(const QString& column)
{
    return column == QLatin1String("ev_telefon") || column == QLatin1String("cep_tel");
}

// The width of a text field of the person row; 0 when it has none.
int fieldWidth(const QString& column)
{
    const TableDef* t = SchemaRegistry::instance().find(DbKind::Company, pers::table);
    const ColumnDef* c = t ? t->column(column) : nullptr;
    return c && c->type == ColumnType::Text ? c->width : 0;
}

bool isFigure(CardFields::Kind kind)
{
    return kind == CardFields::Kind::Money || kind == CardFields::Kind::Real || kind == CardFields::Kind::Count;
}
} // namespace

Choices pairs(std::initializer_list<const char*> list)
{
    Choices c;
    for (const char* s : list) {
        const QStringList p = QString::fromUtf8(s).split(QLatin1Char('|'));
        c.append({p.first(), p.value(1, p.first())});
    }
    return c;
}

QWidget* CardFields::editor(const Field& f, QWidget* parent)
{
    const QString column = QString::fromLatin1(f.column);
    QWidget* w = nullptr;
    switch (f.kind) {
    case Kind::Combo: {
        auto* c = new QComboBox(parent);
        for (const auto& [value, shown] : f.choices)
            c->addItem(shown, value);
        c->setCurrentIndex(-1);
        // Long entries (the exit reasons) would widen the card past a 1280 pixel screen: the box
        // keeps a modest width and its list opens as wide as its entries.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(14);
        c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0) + 24);
        connect(c, &QComboBox::activated, this, [this, column] { emit edited(column); });
        w = c;
        break;
    }
    case Kind::TextCombo: {
        auto* c = new QComboBox(parent);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        for (const auto& [value, shown] : f.choices)
            c->addItem(shown, value);
        c->setCurrentIndex(-1);
        connect(c, &QComboBox::activated, this, [this, column] { emit edited(column); });
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, column] { emit edited(column); });
        w = c;
        break;
    }
    case Kind::Check: {
        auto* c = new QCheckBox(parent);
        connect(c, &QCheckBox::clicked, this, [this, column] { emit edited(column); });
        w = c;
        break;
    }
    default: {
        auto* e = new QLineEdit(parent);
        e->setReadOnly(f.kind == Kind::ReadOnly);
        if (f.kind == Kind::Date) {
            e->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
            markDateEntry(e, QString::fromUtf8(f.caption));
        }
        if (isFigure(f.kind) && !m_domains.contains(column)) {
            const AmountRule domain = f.domain ? *f.domain : unsignedRule(std::nullopt, f.kind == Kind::Count);
            m_domains.insert(column, domain);
            markAmountEntry(e, QString::fromUtf8(f.caption), domain);
            // A text put in without a key (pasted) and left is held as typed too: nothing the
            // card recomputes on leaving the box replaces it.
            connect(e, &QLineEdit::editingFinished, this, [this, e, column] {
                if (!isAmountFor(e->text(), m_domains.value(column)))
                    m_invalid.insert(column, e->text().trimmed());
            });
        }
        // A text longer than its field is refused by name, never stored whole nor cut.
        if (f.kind == Kind::Text && fieldWidth(column) > 0)
            markTextEntry(e, QString::fromUtf8(f.caption), fieldWidth(column));
        if (f.kind == Kind::Digits) {
            if (isTelephone(column))
                markTelephoneEntry(e, QString::fromUtf8(f.caption), fieldWidth(column));
            else
                markDigitsEntry(e, QString::fromUtf8(f.caption), digitsOf(column));
            connect(e, &QLineEdit::editingFinished, this, [this, e, column] {
                if (!checkedEntryPasses(e))
                    m_invalid.insert(column, e->text().trimmed());
            });
        }
        connect(e, &QLineEdit::textEdited, this, [this, e, column, kind = f.kind](const QString& typed) {
            // A box of one written form (the IBAN) is written in capitals; a name gets a capital
            // at each word's start. Rewritten, the text stays a typed one, refused when it is so.
            if (kind == Kind::Text && e->property(kPatternEntryProperty).isValid())
                rewriteTyped(e, capitalLetters(typed));
            else if (kind == Kind::Text && m_capitals && m_capitals())
                rewriteTyped(e, capitalizeWords(typed));
            emit edited(column);
        });
        w = e;
        break;
    }
    }
    enterMovesOn(w);
    // A column may show on two tabs (the identity number); the first editor is the bound one.
    if (!m_editors.contains(column)) {
        w->setObjectName(column);
        m_editors.insert(column, w);
        m_kinds.insert(column, f.kind);
        m_captions.insert(column, QString::fromUtf8(f.caption));
    } else {
        w->setObjectName(column + QStringLiteral("_2"));
        w->setEnabled(false);
    }
    return w;
}

QWidget* CardFields::form(const QList<Field>& fields, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFocusPolicy(Qt::NoFocus); // Enter and Tab pass from the last box to the next control
    auto* inner = new QWidget(scroll);
    auto* form = new QFormLayout(inner);
    for (const auto& f : fields)
        form->addRow(QString::fromUtf8(f.caption), editor(f, inner));
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    return scroll;
}

void CardFields::fill(const PersonRow& row)
{
    for (auto it = m_editors.cbegin(); it != m_editors.cend(); ++it) {
        const QString& column = it.key();
        const Kind kind = m_kinds.value(column);
        if (auto* c = qobject_cast<QComboBox*>(it.value()); c && kind == Kind::TextCombo) {
            c->setCurrentText(row.text(column));
        } else if (auto* c = qobject_cast<QComboBox*>(it.value())) {
            QString value = row.text(column);
            // A number stored as a figure ("1.5" kept as 1.5) is offered by its shortest text.
            if (c->findData(value) < 0 && !row.isEmpty(column) && kind == Kind::Combo
                && c->findData(QString::number(row.number(column))) >= 0)
                value = QString::number(row.number(column));
            showStoredChoice(c, row.isEmpty(column) ? QVariant() : QVariant(value), value);
        } else if (auto* b = qobject_cast<QCheckBox*>(it.value())) {
            b->setChecked(column == QLatin1String("bosint2") ? row.text(column) == QLatin1String("1")
                                                              : row.text(column) == QLatin1String("E"));
        } else if (auto* e = qobject_cast<QLineEdit*>(it.value())) {
            if (m_invalid.contains(column))
                continue;
            QString t;
            if (!row.isEmpty(column)) {
                if (kind == Kind::Date)
                    t = dateShown(row.date(column));
                else if (kind == Kind::Money)
                    t = formatMoney(row.number(column));
                else if (kind == Kind::Real || kind == Kind::Count)
                    t = formatNumber(row.number(column), QStringLiteral("0.#####"));
                else
                    t = row.text(column);
            }
            e->setText(t);
        }
    }
}

QString CardFields::invalidEntry() const
{
    if (m_invalid.isEmpty())
        return {};
    const auto it = m_invalid.cbegin();
    // A digits box, a text of its field's width, a box of one form: its own message.
    if (const QWidget* w = m_editors.value(it.key()); w && !checkedEntryPasses(w))
        return checkedEntryMessage(w);
    return m_kinds.value(it.key()) == Kind::Date     ? dateTextMessage(m_captions.value(it.key()), it.value())
        : m_kinds.value(it.key()) == Kind::Digits ? digitsTextMessage(m_captions.value(it.key()), it.value(), digitsOf(it.key()))
                                                  : amountRuleMessage(m_captions.value(it.key()), it.value(), m_domains.value(it.key()));
}

QVariant CardFields::read(const QString& column)
{
    QWidget* w = m_editors.value(column);
    const Kind kind = m_kinds.value(column);
    if (auto* c = qobject_cast<QComboBox*>(w); c && kind == Kind::TextCombo) {
        const QString t = c->currentText().trimmed();
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QVariant v = c->currentData();
        if (column.startsWith(QLatin1String("mesai_katsay")) || column == QLatin1String("sakatlik_derecesi"))
            return v.toString().isEmpty() ? QVariant() : QVariant(v.toString().toDouble());
        return v;
    }
    if (auto* b = qobject_cast<QCheckBox*>(w))
        return column == QLatin1String("bosint2") ? QVariant(b->isChecked() ? 1 : 2)
                                                  : QVariant(b->isChecked() ? QStringLiteral("E") : QStringLiteral("H"));
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QString t = e->text().trimmed();
        m_invalid.remove(column);
        if (isFigure(kind) && !isAmountFor(t, m_domains.value(column))) {
            m_invalid.insert(column, t);
            return QVariant();
        }
        // A digits box, or a box of one form (the IBAN while "Sadece İBAN girişi" is on).
        if (!checkedEntryPasses(e)) {
            m_invalid.insert(column, t);
            return QVariant();
        }
        if (kind == Kind::Date && !isDateText(t)) {
            m_invalid.insert(column, t);
            return QVariant();
        }
        if (t.isEmpty())
            return QVariant();
        if (kind == Kind::Date)
            return QVariant(*dateOf(t));
        if (isFigure(kind)) {
            const double v = amountFor(t, m_domains.value(column)).value_or(0);
            return kind == Kind::Count ? QVariant(qlonglong(std::llround(v))) : QVariant(v);
        }
        return t;
    }
    return QVariant();
}

} // namespace velmora

#include "common/amount_text.h"

#include "common/checked_entry.h"
#include "common/number_text.h"
#include "common/prompter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

namespace velmora {

namespace {
bool asciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Whether the whole text has the shape -?(([0-9]+|[0-9]{1,3}(\.[0-9]{3})+)(,[0-9]+)?|,[0-9]+),
// read by hand (every figure cell of a sheet is read so at its save); `liraDigits`: the digits
// before the comma.
bool moneyShape(QStringView t, int& liraDigits)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && t[i] == u'-')
        ++i;
    const qsizetype start = i;
    while (i < n && asciiDigit(t[i]))
        ++i;
    liraDigits = int(i - start);
    if (liraDigits > 0 && i < n && t[i] == u'.') {
        // Thousands points: one to three digits first, then groups of exactly three.
        if (liraDigits > 3)
            return false;
        while (i < n && t[i] == u'.') {
            if (i + 3 >= n || !asciiDigit(t[i + 1]) || !asciiDigit(t[i + 2]) || !asciiDigit(t[i + 3]))
                return false;
            i += 4;
            liraDigits += 3;
            if (i < n && asciiDigit(t[i]))
                return false; // a fourth digit in a group
        }
    }
    if (i < n && t[i] == u',') {
        const qsizetype fraction = ++i;
        while (i < n && asciiDigit(t[i]))
            ++i;
        if (i == fraction)
            return false;
    } else if (liraDigits == 0) {
        return false;
    }
    return i == n;
}
} // namespace

bool isMoneyText(const QString& text)
{
    // ",50" is the program's own way of showing a fraction of a lira ("#,###.00"): it passes too.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    // Up to 13 digits of lira the kuruş is held exactly; a longer figure would be stored as
    // another one (99999999999999999999999 as 1e23).
    int liraDigits = 0;
    return moneyShape(t, liraDigits) && liraDigits <= kMaxLiraDigits;
}

QString moneyTextMessage(const QString& caption, const QString& text)
{
    return QStringLiteral("\"%1\" alanına girilen \"%2\" geçerli bir tutar değildir!\n\r"
                          "Tutarı rakamla, kuruşunu virgülle ayırarak giriniz (örnek: 35.000,50).\n\rKayıt yapılmadı.")
        .arg(caption, text.trimmed());
}

QString countTextMessage(const QString& caption, const QString& text)
{
    return QStringLiteral("\"%1\" alanına girilen \"%2\" geçerli bir sayı değildir!\n\r"
                          "Sayıyı yalnızca rakamla, küsuratsız giriniz (örnek: 2).\n\rKayıt yapılmadı.")
        .arg(caption, text.trimmed());
}

std::optional<double> moneyOf(const QString& text)
{
    if (!isMoneyText(text))
        return std::nullopt;
    try {
        return StrToMoney(text.trimmed());
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

AmountRule unsignedRule(std::optional<double> maximum, bool whole)
{
    AmountRule r;
    r.negative = false;
    r.whole = whole;
    r.maximum = maximum;
    return r;
}

AmountRule countRule(double maximum) { return unsignedRule(maximum, true); }

AmountRule rangeRule(double minimum, double maximum)
{
    AmountRule r = countRule(maximum);
    r.minimum = minimum;
    return r;
}

AmountRule signedRule()
{
    AmountRule r;
    r.negative = true;
    return r;
}

std::optional<double> amountFor(const QString& text, const AmountRule& rule)
{
    const std::optional<double> v = moneyOf(text);
    if (!v)
        return std::nullopt;
    const QString t = text.trimmed();
    if ((!rule.negative && t.startsWith(u'-')) || (rule.whole && t.contains(u',')) || (rule.maximum && *v > *rule.maximum)
        || (rule.minimum && *v != 0 && *v < *rule.minimum))
        return std::nullopt;
    return v;
}

bool isAmountFor(const QString& text, const AmountRule& rule) { return amountFor(text, rule).has_value(); }

QString amountRuleMessage(const QString& caption, const QString& text, const AmountRule& rule)
{
    if (!isMoneyText(text))
        return rule.whole ? countTextMessage(caption, text) : moneyTextMessage(caption, text);
    QStringList takes;
    if (!rule.negative)
        takes << QStringLiteral("eksi olamaz");
    if (rule.whole)
        takes << QStringLiteral("küsuratsız tam sayı olmalıdır");
    if (rule.minimum && rule.maximum)
        takes << QStringLiteral("%1 ile %2 arasında olmalıdır")
                     .arg(formatNumber(*rule.minimum, QStringLiteral("0.##")), formatNumber(*rule.maximum, QStringLiteral("0.##")));
    else if (rule.maximum)
        takes << QStringLiteral("en fazla %1 olabilir").arg(formatNumber(*rule.maximum, QStringLiteral("#,##0.##")));
    return QStringLiteral("\"%1\" alanına girilen \"%2\" kabul edilemez: bu alandaki değer %3.\n\rKayıt yapılmadı.")
        .arg(caption, text.trimmed(), takes.join(QStringLiteral(", ")));
}

namespace {
const char kRuleNegative[] = "velmoraAmountNegative";
const char kRuleWhole[] = "velmoraAmountWhole";
const char kRuleMaximum[] = "velmoraAmountMaximum";
const char kRuleMinimum[] = "velmoraAmountMinimum";
const char kRefused[] = "velmoraAmountRefused";
QString captionOf(const QLineEdit* e) { return e->property(kAmountEntryProperty).toString(); }
} // namespace

AmountRule amountRuleOf(const QLineEdit* edit)
{
    AmountRule r;
    if (!edit)
        return r;
    r.negative = edit->property(kRuleNegative).toBool();
    r.whole = edit->property(kRuleWhole).toBool();
    if (edit->property(kRuleMaximum).isValid())
        r.maximum = edit->property(kRuleMaximum).toDouble();
    if (edit->property(kRuleMinimum).isValid())
        r.minimum = edit->property(kRuleMinimum).toDouble();
    return r;
}

bool amountEntryPasses(const QLineEdit* edit)
{
    return !edit || !edit->property(kAmountEntryProperty).isValid() || isAmountFor(edit->text(), amountRuleOf(edit));
}

QString amountEntryMessage(const QLineEdit* edit)
{
    return refusalOfBox(edit, amountRuleMessage(captionOf(edit), edit->text(), amountRuleOf(edit)));
}

void markAmountEntry(QLineEdit* edit, const QString& caption, const AmountRule& rule)
{
    if (!edit)
        return;
    const bool marked = edit->property(kAmountEntryProperty).isValid();
    edit->setProperty(kAmountEntryProperty, caption);
    edit->setProperty(kRuleNegative, rule.negative);
    edit->setProperty(kRuleWhole, rule.whole);
    edit->setProperty(kRuleMaximum, rule.maximum ? QVariant(*rule.maximum) : QVariant());
    edit->setProperty(kRuleMinimum, rule.minimum ? QVariant(*rule.minimum) : QVariant());
    if (marked)
        return;
    // A text changed since it was refused is said again when it is refused again.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        if (edit->property(kRefused).isValid() && edit->property(kRefused).toString() != text)
            edit->setProperty(kRefused, QVariant());
    });
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
        // Said once for one text: leaving the box again with the same text says nothing more.
        if (amountEntryPasses(edit) || edit->property(kRefused).toString() == edit->text()) {
            if (amountEntryPasses(edit))
                edit->setProperty(kRefused, QVariant());
            return;
        }
        // Left for a button of its window (a click on "Sakla"): the button reads the box and says
        // it, once. A check box or a radio button reads no box: left for one (Tab or Enter
        // onto it), the box says it now.
        if (auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            b && !b->isCheckable() && b->window() == edit->window())
            return;
        edit->setProperty(kRefused, edit->text());
        prompter().warning(leftBoxRefusal(amountEntryMessage(edit)));
    });
}

bool amountEntriesReadable(std::initializer_list<const QLineEdit*> edits)
{
    for (const QLineEdit* e : edits)
        if (e && !isAmountFor(e->text(), amountRuleOf(e))) {
            prompter().warning(amountEntryMessage(e));
            return false;
        }
    return true;
}

void tellAfterCellEdit(const QString& message, bool error)
{
    QMetaObject::invokeMethod(
        qApp,
        [message, error] {
            if (error)
                prompter().error(message);
            else
                prompter().warning(message);
        },
        Qt::QueuedConnection);
}

namespace {
// Tells messages after the cell edit; questions go to the prompter it stands in for.
class AfterCellEditPrompter : public Prompter {
public:
    explicit AfterCellEditPrompter(Prompter* inner) : m_inner(inner) {}
    void info(const QString& text, const QString&) override { tellAfterCellEdit(text); }
    void warning(const QString& text, const QString&) override { tellAfterCellEdit(text); }
    void error(const QString& text, const QString&) override { tellAfterCellEdit(text, true); }
    Answer yesNo(const QString& text, Icon icon, const QString& title) override { return m_inner->yesNo(text, icon, title); }
    Answer yesNoCancel(const QString& text, Icon icon, const QString& title) override
    {
        return m_inner->yesNoCancel(text, icon, title);
    }
    std::optional<QString> askText(const QString& label, bool password, const QString& initial, const QString& title) override
    {
        return m_inner->askText(label, password, initial, title);
    }
    std::optional<QString> saveFileName(const QString& proposed, const QString& filter, const QString& title) override
    {
        return m_inner->saveFileName(proposed, filter, title);
    }

private:
    Prompter* m_inner;
};
} // namespace

CellEditMessages::CellEditMessages()
{
    Prompter* inner = &prompter();
    m_previous = setPrompter(std::make_unique<AfterCellEditPrompter>(inner));
}

CellEditMessages::~CellEditMessages() { setPrompter(std::move(m_previous)); }

bool cellAmountAccepted(const QString& caption, const QString& text, const AmountRule& rule)
{
    if (isAmountFor(text, rule))
        return true;
    tellAfterCellEdit(amountRuleMessage(caption.simplified(), text, rule));
    return false;
}

bool cellAmountAccepted(const QAbstractItemModel* model, const QModelIndex& index, const QString& text, const AmountRule& rule)
{
    return cellAmountAccepted(model ? model->headerData(index.column(), Qt::Horizontal).toString() : QString(), text, rule);
}

void keepCursorOnRefusedCell(QObject* view, const QModelIndex& index)
{
    // The Enter or Tab that ended the text moves the cursor on once the commit has returned; it
    // is put back after that, before the message, so the next text typed lands where the
    // refused one was.
    if (const QPointer<QAbstractItemView> grid = qobject_cast<QAbstractItemView*>(view)) {
        const QPersistentModelIndex at(index);
        QMetaObject::invokeMethod(
            grid,
            [grid, at] {
                if (grid && at.isValid() && grid->model() == at.model())
                    grid->setCurrentIndex(at);
            },
            Qt::QueuedConnection);
    }
}

void AmountColumnDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (const auto* e = qobject_cast<QLineEdit*>(editor); e && !isAmountFor(e->text(), {})) {
        // The cursor stays on the refused cell, which shows what it held.
        keepCursorOnRefusedCell(parent(), index);
        cellAmountAccepted(model, index, e->text());
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void recordAmountColumns(QAbstractItemView* view, const QList<int>& columns)
{
    QVariantList list;
    for (int c : columns)
        list << c;
    view->setProperty(kAmountColumnsProperty, list);
}

void markAmountColumns(QAbstractItemView* view, const QList<int>& columns)
{
    auto* delegate = new AmountColumnDelegate(view);
    for (int c : columns)
        view->setItemDelegateForColumn(c, delegate);
    recordAmountColumns(view, columns);
}

} // namespace velmora

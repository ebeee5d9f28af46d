#include "common/amount_text.h"

#include "common/number_text.h"
#include "common/prompter.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

namespace velmora {

bool isMoneyText(const QString& text)
{
    // ",50" is the program's own way of showing a fraction of a lira ("#,###.00"): it passes too.
    static const QRegularExpression money(QStringLiteral("^-?(([0-9]+|[0-9]{1,3}(\\.[0-9]{3})+)(,[0-9]+)?|,[0-9]+)$"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    if (!money.match(t).hasMatch())
        return false;
    // Up to 13 digits of lira the kuruş is held exactly; a longer figure would be stored as
    // another one (99999999999999999999999 as 1e23).
    const QString lira = t.section(u',', 0, 0);
    return std::count_if(lira.cbegin(), lira.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }) <= kMaxLiraDigits;
}

QString moneyTextMessage(const QString& caption, const QString& text)
{
    return QStringLiteral("\"%1\" alanına girilen \"%2\" geçerli bir tutar değildir!\n\r"
                          "Tutarı rakamla, kuruşunu virgülle ayırarak giriniz (örnek: 35.000,50).\n\rKayıt yapılmadı.")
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

namespace {
bool entryPasses(const QLineEdit* e) { return !e || isMoneyText(e->text()); }
QString captionOf(const QLineEdit* e) { return e->property(kAmountEntryProperty).toString(); }
} // namespace

void markAmountEntry(QLineEdit* edit, const QString& caption)
{
    if (!edit)
        return;
    const bool marked = edit->property(kAmountEntryProperty).isValid();
    edit->setProperty(kAmountEntryProperty, caption);
    if (marked)
        return;
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
        // Said once for one text: leaving the box again with the same text says nothing more.
        if (entryPasses(edit) || edit->property("velmoraAmountRefused").toString() == edit->text()) {
            if (entryPasses(edit))
                edit->setProperty("velmoraAmountRefused", QVariant());
            return;
        }
        edit->setProperty("velmoraAmountRefused", edit->text());
        prompter().warning(moneyTextMessage(captionOf(edit), edit->text()));
    });
}

bool amountEntriesReadable(std::initializer_list<const QLineEdit*> edits)
{
    for (const QLineEdit* e : edits)
        if (!entryPasses(e)) {
            prompter().warning(moneyTextMessage(captionOf(e), e->text()));
            return false;
        }
    return true;
}

bool cellAmountAccepted(const QString& caption, const QString& text)
{
    if (isMoneyText(text))
        return true;
    prompter().warning(moneyTextMessage(caption.simplified(), text));
    return false;
}

bool cellAmountAccepted(const QAbstractItemModel* model, const QModelIndex& index, const QString& text)
{
    return cellAmountAccepted(model ? model->headerData(index.column(), Qt::Horizontal).toString() : QString(), text);
}

void AmountColumnDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (const auto* e = qobject_cast<QLineEdit*>(editor); e && !cellAmountAccepted(model, index, e->text()))
        return;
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

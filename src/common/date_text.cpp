#include "common/date_text.h"

#include "common/prompter.h"
#include "common/session.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>

namespace velmora {

DateYears dateYears()
{
    const int today = QDate::currentDate().year();
    const int working = session().workingYear() > 0 ? session().workingYear() : today;
    return {std::min(working, today) - 100, std::max(working, today) + 10};
}

bool withinDateYears(const QDate& date)
{
    const DateYears years = dateYears();
    return date.isValid() && date.year() >= years.first && date.year() <= years.last;
}

namespace {

// The day, month and year of a text as written, whatever its year: a null date for an empty
// text, nullopt for a text that is no date.
std::optional<QDate> writtenDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    // One kind of separator between the three parts, or none at all with two-digit day and month.
    static const QRegularExpression separated(QStringLiteral("^([0-9]{1,2})([./ -])([0-9]{1,2})\\2([0-9]{4})$"));
    static const QRegularExpression joined(QStringLiteral("^([0-9]{2})()([0-9]{2})([0-9]{4})$"));
    QRegularExpressionMatch m = separated.match(t);
    if (!m.hasMatch())
        m = joined.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(4).toInt(), m.captured(3).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace

std::optional<QDate> dateOf(const QString& text)
{
    const std::optional<QDate> d = writtenDate(text);
    if (d && d->isValid() && !withinDateYears(*d))
        return std::nullopt;
    return d;
}

bool isDateText(const QString& text) { return dateOf(text).has_value(); }

QString dateShown(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

QString dateTextMessage(const QString& caption, const QString& text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("\"%1\" alanı boş bırakılamaz!\n\r"
                              "Bir tarih giriniz: gün, ay ve dört haneli yıl (örnek: 01.02.2025 veya 01022025).")
            .arg(caption);
    if (const std::optional<QDate> d = writtenDate(text); d && d->isValid() && !withinDateYears(*d)) {
        const DateYears years = dateYears();
        return QStringLiteral("\"%1\" alanına girilen \"%2\" geçerli bir tarih değildir!\n\r"
                              "Yıl %3 ile %4 arasında olmalıdır.")
            .arg(caption, text.trimmed())
            .arg(years.first)
            .arg(years.last);
    }
    return QStringLiteral("\"%1\" alanına girilen \"%2\" geçerli bir tarih değildir!\n\r"
                          "Tarihi gün, ay ve dört haneli yıl olarak giriniz (örnek: 01.02.2025 veya 01022025).")
        .arg(caption, text.trimmed());
}

namespace {
bool entryPasses(const QLineEdit* e) { return !e || isDateText(e->text()); }
QString captionOf(const QLineEdit* e) { return e->property(kDateEntryProperty).toString(); }
} // namespace

void markDateEntry(QLineEdit* edit, const QString& caption)
{
    if (!edit)
        return;
    const bool marked = edit->property(kDateEntryProperty).isValid();
    edit->setProperty(kDateEntryProperty, caption);
    if (marked)
        return;
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
        if (const auto d = dateOf(edit->text())) {
            edit->setProperty("velmoraDateRefused", QVariant());
            // Shown as it is kept, so the box and the stored date read alike.
            if (d->isValid() && edit->text() != dateShown(*d))
                edit->setText(dateShown(*d));
            return;
        }
        // Said once for one text: leaving the box again with the same text says nothing more.
        if (edit->property("velmoraDateRefused").toString() == edit->text())
            return;
        edit->setProperty("velmoraDateRefused", edit->text());
        prompter().warning(dateTextMessage(captionOf(edit), edit->text()));
    });
}

bool dateEntriesReadable(std::initializer_list<const QLineEdit*> edits)
{
    for (const QLineEdit* e : edits)
        if (!entryPasses(e)) {
            prompter().warning(dateTextMessage(captionOf(e), e->text()));
            return false;
        }
    return true;
}

} // namespace velmora

#include "common/checked_entry.h"

#include "common/code_cell.h"
#include "common/edited_record.h"
#include "common/prompter.h"
#include "common/turkish_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVariant>
#include <algorithm>

namespace velmora {

namespace {
const char kDigitsMax[] = "velmoraDigitsMax";
const char kDigitsAlso[] = "velmoraDigitsAlso";
const char kTextMax[] = "velmoraTextMax";
const char kTextOnly[] = "velmoraTextOnly";
const char kTextMin[] = "velmoraTextMin";
const char kCodeEmptyTaken[] = "velmoraCodeEmptyTaken";
const char kPattern[] = "velmoraPattern";
const char kPatternForm[] = "velmoraPatternForm";
const char kDigitsWidth[] = "velmoraDigitsWidth";
const char kRewriting[] = "velmoraRewriting";
const char kCheckedRefused[] = "velmoraCheckedRefused";
const char kSaveAction[] = "velmoraSaveAction";
const char kCommandEntry[] = "velmoraCommandEntry";
// The text the program put in the box (a stored value shown, a list entry picked): a text nobody
// typed is not refused, so a stored value of another form blocks no unrelated save.
const char kCheckedLoaded[] = "velmoraCheckedLoaded";

QLineEdit* lineOfBox(QWidget* box)
{
    if (auto* c = qobject_cast<QComboBox*>(box))
        return c->lineEdit();
    return qobject_cast<QLineEdit*>(box);
}

// A button or a command captioned or marked to write what the window's boxes hold.
bool savesBoxes(const QObject* o, QString caption)
{
    caption = TrUpperCase(caption.remove(u'&'));
    return o->property(kSaveAction).toBool() || caption.contains(QStringLiteral("SAKLA"))
        || caption.contains(QStringLiteral("KAYDET"));
}

// Leaving the box with a text it does not take says so, once for one text.
void refuseWhenLeft(QWidget* box)
{
    QLineEdit* line = lineOfBox(box);
    if (!line)
        return;
    box->setProperty(kCheckedLoaded, line->text());
    QObject::connect(line, &QLineEdit::textChanged, box, [box, line](const QString& text) {
        if (!line->isModified() && !box->property(kRewriting).toBool())
            box->setProperty(kCheckedLoaded, text);
        if (box->property(kCheckedRefused).isValid() && box->property(kCheckedRefused).toString() != text)
            box->setProperty(kCheckedRefused, QVariant());
    });
    // Left in any way (Tab, a click elsewhere, a "Kapat" that reads no box): said at once, as no
    // save was made. Left for the window's save, the save says it, once, with what it did not do.
    QObject::connect(line, &QLineEdit::editingFinished, box, [box, line] {
        if (checkedEntryPasses(box)) {
            box->setProperty(kCheckedRefused, QVariant());
            return;
        }
        // Said already for this very text (an empty text too, once it was said).
        if (const QVariant said = box->property(kCheckedRefused); said.isValid() && said.toString() == line->text())
            return;
        if (leftForItsSave(box))
            return;
        box->setProperty(kCheckedRefused, line->text());
        prompter().warning(leftBoxRefusal(checkedEntryMessage(box)));
    });
}

// The text as a message may show it: a password its box masks is not written out.
QString textToTell(const QLineEdit* e)
{
    return e->echoMode() == QLineEdit::Normal ? e->text() : QString(e->text().size(), u'*');
}

// A box has one watch on its leaving, whatever kinds of check it is given.
bool checkedAlready(const QWidget* box)
{
    return box->property(kDigitsEntryProperty).isValid() || box->property(kTextEntryProperty).isValid()
        || box->property(kPatternEntryProperty).isValid() || box->property(kPatternForm).isValid()
        || box->property(kCodeBoxProperty).isValid();
}

QStringList itemsOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}
} // namespace

bool isDigitsText(const QString& text, int maxDigits, const QString& alsoTaken)
{
    int digits = 0;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (!alsoTaken.contains(c))
            return false;
    }
    return maxDigits <= 0 || digits <= maxDigits;
}

QString digitsTextMessage(const QString& caption, const QString& text, int maxDigits, const QString& alsoTaken)
{
    QString takes = QStringLiteral("yalnız rakam");
    if (!alsoTaken.trimmed().isEmpty())
        takes += QStringLiteral(" (ve \"%1\")").arg(alsoTaken.trimmed());
    if (maxDigits > 0)
        takes += QStringLiteral(", en fazla %1 hane").arg(maxDigits);
    return QStringLiteral("\"%1\" alanına girilen \"%2\" kabul edilemez: bu alana %3 yazılır.\n\rKayıt yapılmadı.")
        .arg(caption.simplified(), text, takes);
}

void markDigitsEntry(QLineEdit* edit, const QString& caption, int maxDigits, const QString& alsoTaken)
{
    if (!edit)
        return;
    const bool marked = checkedAlready(edit);
    edit->setProperty(kDigitsEntryProperty, caption);
    edit->setProperty(kDigitsMax, maxDigits);
    edit->setProperty(kDigitsAlso, alsoTaken);
    // Every key is kept: a letter or a digit too many is refused by name, never dropped.
    edit->setValidator(nullptr);
    edit->setMaxLength(32767);
    if (!marked)
        refuseWhenLeft(edit);
}

void markTelephoneEntry(QLineEdit* edit, const QString& caption, int fieldWidth)
{
    markDigitsEntry(edit, caption, kTelephoneDigits, QStringLiteral(" ()"));
    if (edit)
        edit->setProperty(kDigitsWidth, fieldWidth);
}

void rewriteTyped(QLineEdit* edit, const QString& text)
{
    if (!edit || edit->text() == text)
        return;
    const int pos = edit->cursorPosition();
    edit->setProperty(kRewriting, true);
    edit->setText(text);
    edit->setModified(true);
    edit->setProperty(kRewriting, QVariant());
    edit->setCursorPosition(pos);
}

QString labelCharacters()
{
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ÇĞÖÜİŞçğöüş");
}

bool isFieldText(const QString& text, int maxChars, const QString& onlyChars, int minChars)
{
    if ((maxChars > 0 && text.size() > maxChars) || text.size() < minChars)
        return false;
    return onlyChars.isEmpty() || std::all_of(text.cbegin(), text.cend(), [&onlyChars](QChar c) { return onlyChars.contains(c); });
}

QString fieldTextMessage(const QString& caption, const QString& text, int maxChars, const QString& onlyChars, int minChars)
{
    QString takes = onlyChars.isEmpty() ? QString() : QStringLiteral("yalnız harf, rakam ve boşluk, ");
    if (minChars > 0)
        takes += QStringLiteral("en az %1, ").arg(minChars);
    takes += QStringLiteral("en fazla %1 karakter").arg(maxChars);
    return QStringLiteral("\"%1\" alanına girilen \"%2\" kabul edilemez: bu alana %3 yazılır.\n\rKayıt yapılmadı.")
        .arg(caption.simplified(), text, takes);
}

void markTextEntry(QLineEdit* edit, const QString& caption, int maxChars, const QString& onlyChars, int minChars)
{
    if (!edit)
        return;
    const bool marked = checkedAlready(edit);
    edit->setProperty(kTextEntryProperty, caption);
    edit->setProperty(kTextMax, maxChars);
    edit->setProperty(kTextOnly, onlyChars);
    edit->setProperty(kTextMin, minChars);
    // Every key is kept: a text too long or of another character is refused by name, never cut.
    edit->setValidator(nullptr);
    edit->setMaxLength(32767);
    if (!marked)
        refuseWhenLeft(edit);
}

void markPatternEntry(QLineEdit* edit, const QString& caption, const QString& pattern, const QString& form, int maxChars)
{
    if (!edit)
        return;
    const bool marked = checkedAlready(edit);
    edit->setProperty(kPatternEntryProperty, caption);
    edit->setProperty(kPattern, pattern);
    edit->setProperty(kPatternForm, form);
    if (maxChars > 0 || !edit->property(kTextEntryProperty).isValid())
        edit->setProperty(kTextMax, maxChars);
    // Every key is kept: a text of another form is refused by name, never dropped.
    edit->setValidator(nullptr);
    edit->setInputMask(QString());
    edit->setMaxLength(32767);
    if (!marked)
        refuseWhenLeft(edit);
    // The text shown when the form was switched on is the stored one, unless the clerk typed it:
    // a stored text is not refused.
    if (!edit->isModified())
        edit->setProperty(kCheckedLoaded, edit->text());
}

void unmarkPatternEntry(QLineEdit* edit)
{
    if (edit)
        edit->setProperty(kPatternEntryProperty, QVariant());
}

QString listedEntry(const QStringList& items, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    for (const QString& i : items)
        if (i.trimmed() == t)
            return i;
    const QString upper = TrUpperCase(t);
    for (const QString& i : items)
        if (TrUpperCase(i.trimmed()) == upper)
            return i;
    // By its code: the first word of an entry written "01 İstirahat".
    for (const QString& i : items) {
        const QString code = i.trimmed().section(u' ', 0, 0);
        if (code != i.trimmed() && TrUpperCase(code) == upper)
            return i;
    }
    return {};
}

void markCodeBox(QComboBox* box, const QString& caption, bool emptyTaken)
{
    if (!box || !box->isEditable())
        return;
    const bool marked = box->property(kCodeBoxProperty).isValid();
    box->setProperty(kCodeBoxProperty, caption);
    box->setProperty(kCodeEmptyTaken, emptyTaken);
    box->setInsertPolicy(QComboBox::NoInsert);
    // A code is typed whole: "0" completed to "01" would be another code than the one typed.
    box->setCompleter(nullptr);
    if (!marked)
        refuseWhenLeft(box);
}

QString codeBoxEntry(const QComboBox* box)
{
    const QString entry = listedEntry(itemsOf(box), box->currentText());
    return entry.isEmpty() ? box->currentText() : entry;
}

bool checkedEntryPasses(const QWidget* box)
{
    if (!box)
        return true;
    const QVariant loaded = box->property(kCheckedLoaded);
    if (box->property(kDigitsEntryProperty).isValid()) {
        const auto* e = qobject_cast<const QLineEdit*>(box);
        const int width = box->property(kDigitsWidth).toInt();
        return !e || (loaded.isValid() && e->text() == loaded.toString())
            || (isDigitsText(e->text(), box->property(kDigitsMax).toInt(), box->property(kDigitsAlso).toString())
                && (width <= 0 || e->text().size() <= width));
    }
    // The form of a box is asked before its width: a box of a field's width may take a form too.
    if (box->property(kPatternEntryProperty).isValid()) {
        const auto* e = qobject_cast<const QLineEdit*>(box);
        if (!e || (loaded.isValid() && e->text() == loaded.toString()) || e->text().trimmed().isEmpty())
            return true;
        if (!isFieldText(e->text(), box->property(kTextMax).toInt()))
            return false;
        // Whatever the box did to its letters: "tr" is the "TR" of an IBAN.
        QString bare = TrUpperCase(e->text());
        bare.remove(u' ');
        return QRegularExpression(QRegularExpression::anchoredPattern(box->property(kPattern).toString())).match(bare).hasMatch();
    }
    if (box->property(kTextEntryProperty).isValid()) {
        const auto* e = qobject_cast<const QLineEdit*>(box);
        return !e || (loaded.isValid() && e->text() == loaded.toString())
            || isFieldText(e->text(), box->property(kTextMax).toInt(), box->property(kTextOnly).toString(),
                           box->property(kTextMin).toInt());
    }
    if (box->property(kCodeBoxProperty).isValid()) {
        const auto* c = qobject_cast<const QComboBox*>(box);
        if (!c)
            return true;
        if (loaded.isValid() && c->currentText() == loaded.toString())
            return true;
        const QString t = c->currentText().trimmed();
        return (t.isEmpty() && box->property(kCodeEmptyTaken).toBool()) || !listedEntry(itemsOf(c), t).isEmpty();
    }
    return true;
}

void markSaveAction(QObject* buttonOrAction)
{
    if (buttonOrAction)
        buttonOrAction->setProperty(kSaveAction, true);
}

void markCommandEntry(QWidget* box)
{
    if (box)
        box->setProperty(kCommandEntry, true);
}

bool windowSaves(const QWidget* box)
{
    if (!box || box->property(kCommandEntry).toBool())
        return false;
    const auto saves = [](const QObject* o, const QString& caption) { return savesBoxes(o, caption); };
    const QWidget* w = box->window();
    for (const QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (!b->isCheckable() && saves(b, b->text()))
            return true;
    for (const QAction* a : w->findChildren<QAction*>())
        if (!a->isCheckable() && saves(a, a->text()))
            return true;
    for (const EditedRecord* r : w->findChildren<EditedRecord*>())
        if (!r->declaration().saveButton.isEmpty() && w->findChild<QObject*>(r->declaration().saveButton))
            return true;
    return false;
}

bool pressWindowSave(QWidget* window)
{
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window && !b->isCheckable() && b->isEnabled() && b->isVisibleTo(window)
            && savesBoxes(b, b->text())) {
            b->click();
            return true;
        }
    for (QAction* a : window->findChildren<QAction*>())
        if (a->isEnabled() && savesBoxes(a, a->text())) {
            a->trigger();
            return true;
        }
    return false;
}

bool leftForItsSave(const QWidget* box)
{
    const auto* b = qobject_cast<const QAbstractButton*>(QApplication::focusWidget());
    return b && box && !b->isCheckable() && b->window() == box->window() && savesBoxes(b, b->text());
}

QString leftBoxRefusal(const QString& message)
{
    const QString ending = QString::fromUtf8(kNothingSavedEnding);
    return message.endsWith(ending) ? message.chopped(ending.size()) : message;
}

QString refusalOfBox(const QWidget* box, const QString& message)
{
    const QString ending = QString::fromUtf8(kNothingSavedEnding);
    if (!message.endsWith(ending) || windowSaves(box))
        return message;
    return message.left(message.size() - ending.size());
}

namespace {
// The message of the box's own rule, with the ending of a save.
QString checkedEntryRuleMessage(const QWidget* box)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(box); e && box->property(kDigitsEntryProperty).isValid()) {
        const int width = box->property(kDigitsWidth).toInt();
        if (width > 0 && e->text().size() > width
            && isDigitsText(e->text(), box->property(kDigitsMax).toInt(), box->property(kDigitsAlso).toString()))
            return fieldTextMessage(box->property(kDigitsEntryProperty).toString(), textToTell(e), width);
        return digitsTextMessage(box->property(kDigitsEntryProperty).toString(), textToTell(e), box->property(kDigitsMax).toInt(),
                                 box->property(kDigitsAlso).toString());
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(box); e && box->property(kPatternEntryProperty).isValid()) {
        const int width = box->property(kTextMax).toInt();
        QString form = box->property(kPatternForm).toString();
        if (width > 0)
            form += QStringLiteral(", en fazla %1 karakter").arg(width);
        return QStringLiteral("\"%1\" alanına girilen \"%2\" kabul edilemez: bu alana %3 yazılır.\n\rKayıt yapılmadı.")
            .arg(box->property(kPatternEntryProperty).toString().simplified(), textToTell(e), form);
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(box); e && box->property(kTextEntryProperty).isValid())
        return fieldTextMessage(box->property(kTextEntryProperty).toString(), textToTell(e), box->property(kTextMax).toInt(),
                                box->property(kTextOnly).toString(), box->property(kTextMin).toInt());
    if (const auto* c = qobject_cast<const QComboBox*>(box); c && box->property(kCodeBoxProperty).isValid()) {
        QStringList items;
        for (const QString& i : itemsOf(c))
            items << i.trimmed();
        return codeNotInListMessage(box->property(kCodeBoxProperty).toString(), c->currentText(), items);
    }
    return {};
}
} // namespace

QString checkedEntryMessage(const QWidget* box)
{
    if (!box)
        return {};
    return refusalOfBox(box, checkedEntryRuleMessage(box));
}

bool checkedEntriesReadable(std::initializer_list<const QWidget*> boxes)
{
    return checkedEntriesReadable(QList<const QWidget*>(boxes));
}

bool checkedEntriesReadable(const QList<const QWidget*>& boxes)
{
    for (const QWidget* b : boxes)
        if (!checkedEntryPasses(b)) {
            // Said again, also when leaving the box said it: the save says what it did not write.
            prompter().warning(checkedEntryMessage(b));
            return false;
        }
    return true;
}

} // namespace velmora

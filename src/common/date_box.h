#pragma once
#include <QDate>
#include <QDateEdit>
#include <QString>

#include "common/date_text.h"

#include <functional>

class QApplication;

namespace velmora {

// The program's one date box: shown dd.MM.yyyy, with its calendar pop-up. A date is typed whole,
// as the box shows it: the first key of an entry (after a click anywhere in the box, Tab, Ctrl+A
// or the calendar) replaces the box's text, the keys after it edit the text typed, and the text
// is read by the program's one date reading (dateOf) as soon as it is a whole date
// ("15.02.2024", "15022024"), on Enter, or when the box is left. A text that is no date, a day the
// month has not ("31.02.2025"), a year outside dateYears(), a date outside the box's range or an
// emptied box is refused with a message naming the box, and the box shows its date from before
// again. The arrows, the wheel and the box's buttons step no further than the years of
// dateYears(). Tab leaves the box (the date is typed whole, not section by section).
class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    explicit DateBox(const QDate& date, QWidget* parent = nullptr);

    // The caption a message names the box by; by default the label the window shows beside it
    // (its form label, its buddy label, the label before it in its row), else its name.
    void setCaption(const QString& caption) { m_caption = caption; }
    QString caption() const;

    // A rule of the window on the date the clerk gives the box (typed, pasted, stepped or picked
    // from the calendar): the message refusing `date` naming the box and the rule, or an empty
    // text when the date is taken. A refused date is not taken: the box keeps its date from
    // before. Dates the window sets itself are not checked.
    using Rule = std::function<QString(const QDate& date, const QString& typed)>;
    void setRule(Rule rule) { m_rule = std::move(rule); }
    // The message the window's rule refuses `date` with as the box stands, or an empty text.
    QString ruleRefusal(const QDate& date) const { return m_rule ? m_rule(date, dateShown(date)) : QString(); }

    // A box whose date the window computes and whose computation wins: read-only, and a key typed
    // or a text pasted into it is answered by `why` (once until the box is left), as is its tip.
    void setComputed(const QString& why);

    // True while keys typed or a text put in are not read yet.
    bool entryPending() const { return m_entry; }
    // Reads the entry typed so far. True when the box holds the date typed (or nothing was being
    // typed); false when it was refused: the message was shown and the earlier date is back.
    bool finishEntry();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    // An entry begins: the date held until now is the one a refusal gives back.
    void beginEntry() const;
    // The text of an entry shown as typed, the cursor at its end.
    void showTyped(const QString& text);
    // The box shows the date it holds, in its form.
    void showHeld();
    // A text pasted (by keys, the menu, a drop or the middle button) is the box's whole text,
    // read as a typed one.
    void takePasted(const QString& text);
    // Whole date typed: read at once.
    void finishIfWhole();

    // The window's rule refuses `date` given by the clerk: its message shown. True when refused.
    bool refusedByRule(const QDate& date, const QString& typed);

    QString m_caption;
    Rule m_rule;
    QString m_computedWhy;
    bool m_whyShown = false;
    // The date held before a calendar pick, and a pick being checked.
    QDate m_held;
    bool m_checkingPick = false;
    // An entry under way (its text is not read by the box's own parser) and the date before it;
    // a text put into the box's editor begins one from inside validate(), hence mutable.
    mutable bool m_entry = false;
    mutable QDate m_before;
};

// A date box named `name` (its component name) holding `date`.
DateBox* namedDateEdit(const char* name, QWidget* parent, const QDate& date = QDate::currentDate());

// Application-wide parts of the date box: a click on another part of the window (a button that
// takes no focus, "Sakla") reads the entry of the date box being typed into first, as leaving the
// box would, and a refused date takes that click with it (nothing is saved from the box); the
// date cells of item views get a date box as their editor.
void installDateBoxes(QApplication& app);

} // namespace velmora

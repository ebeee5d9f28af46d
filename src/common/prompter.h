#pragma once
#include "common/working_period.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>

class QWidget;

namespace velmora {

// Every message box and question of the program goes through the one prompter, so that
// tests can script the answers and see what was asked.
enum class Answer { Yes, No, Cancel };
enum class Icon { None, Information, Question, Warning, Error };

class Prompter {
public:
    virtual ~Prompter() = default;

    // A plain message window (the program's title).
    virtual void info(const QString& text, const QString& title = {}) = 0;
    virtual void warning(const QString& text, const QString& title = {}) = 0;
    virtual void error(const QString& text, const QString& title = {}) = 0;
    // Yes/No question; the icon is the question mark unless a warning is wanted.
    virtual Answer yesNo(const QString& text, Icon icon = Icon::Question, const QString& title = {}) = 0;
    virtual Answer yesNoCancel(const QString& text, Icon icon = Icon::Question, const QString& title = {}) = 0;
    // A line of text typed by the user; nullopt when cancelled. Passwords are typed masked.
    virtual std::optional<QString> askText(const QString& label, bool password = false,
                                           const QString& initial = {}, const QString& title = {}) = 0;
    // A save dialog opened on `proposed` (its folder and the proposed name) showing the files of
    // `filter` ("Excel (*.xlsx)"); the chosen path, nullopt when cancelled.
    virtual std::optional<QString> saveFileName(const QString& proposed, const QString& filter,
                                                const QString& title = {});

    // The program's own title, used when a caller gives none.
    static QString defaultTitle();
    // Message texts write a line break as "\n\r"; shown as one line break.
    static QString displayText(const QString& text);
};

// The prompter in use: the message-box one in the program, a scripted one in tests. A progress
// box of the program shown when a message or question comes is hidden until it is answered.
Prompter& prompter();
// Installs a prompter (takes ownership); returns the previous one.
std::unique_ptr<Prompter> setPrompter(std::unique_ptr<Prompter> p);

// The path a save dialog opens on: `proposed` when it is a whole path into a folder that is there
// and lies neither in the program's folder nor in the process's working folder (a folder of the
// data root for that kind of file); else the proposed file name in the user's documents folder
// (the home folder when there is none). prompter().saveFileName opens every save dialog there.
QString saveDialogStart(const QString& proposed);

// The file name a save dialog proposes for `what` (a report's or a list's title) with `suffix`
// (".xlsx"): after a login the title, the company's code and the working month
// ("Personel Listesi F1 2024-06.xlsx"), so that the files of companies and months do not take
// each other's names; before one the title alone. Characters no file system takes become '-'.
QString proposedFileName(const QString& what, const QString& suffix);
// The same, naming what the file holds: `period` (contentPeriodText) instead of the working
// month; an empty period gives the working month.
QString proposedFileName(const QString& what, const QString& suffix, const QString& period);
// The period of what a file holds, as its name carries it: "2024-06" for one month, "2024" for
// a whole year (January to December), "2024-01_2024-03" from the first month to the last;
// empty when there is none.
QString contentPeriodText(const QList<WorkingPeriod>& months);
// The same for what a pair of date boxes chose, from the first day through the last: whole
// months as contentPeriodText names them ("2024-03", "2024", "2024-01_2024-03"), else the days
// ("2024-03-05", "2024-03-05_2024-04-04"); empty when a date is not valid.
QString dateRangePeriodText(const QDate& first, const QDate& last);
// The same for a pair of year boxes: "2024" for one year, "2011_2024" for several; empty when a
// year is not one.
QString yearRangePeriodText(int first, int last);

// The parent of a message box: the given window, else the active one, so a box never opens
// behind the window that asked.
QWidget* dialogParent(QWidget* fixed);

// Message boxes over QMessageBox.
class DialogPrompter : public Prompter {
public:
    explicit DialogPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void info(const QString& text, const QString& title = {}) override;
    void warning(const QString& text, const QString& title = {}) override;
    void error(const QString& text, const QString& title = {}) override;
    Answer yesNo(const QString& text, Icon icon = Icon::Question, const QString& title = {}) override;
    Answer yesNoCancel(const QString& text, Icon icon = Icon::Question, const QString& title = {}) override;
    std::optional<QString> askText(const QString& label, bool password = false,
                                   const QString& initial = {}, const QString& title = {}) override;
    std::optional<QString> saveFileName(const QString& proposed, const QString& filter,
                                        const QString& title = {}) override;

private:
    QWidget* m_parent;
};

// For tests: answers come from a queue, every call is recorded. A question with no
// scripted answer fails loudly (it throws), so a test never hangs on an unexpected box.
class ScriptedPrompter : public Prompter {
public:
    struct Record {
        QString kind;  // "info", "warning", "error", "yesNo", "yesNoCancel", "askText", "saveFile"
        QString text;  // as given, "\n\r" kept
        QString title;
        Icon icon = Icon::None;
    };

    void queueAnswer(Answer a) { m_answers.push_back(a); }
    void queueText(std::optional<QString> t) { m_texts.push_back(std::move(t)); }
    // The answer of the next save dialog: a path, or nullopt for "İptal". A save dialog with no
    // scripted answer is accepted as proposed (its record's text is the proposed path).
    void queueSavePath(std::optional<QString> path) { m_savePaths.push_back(std::move(path)); }

    const std::vector<Record>& records() const { return m_records; }
    QStringList texts() const;
    QString lastText() const { return m_records.empty() ? QString() : m_records.back().text; }
    void clear() { m_records.clear(); m_answers.clear(); m_texts.clear(); m_savePaths.clear(); }
    bool allAnswersUsed() const { return m_answers.empty() && m_texts.empty() && m_savePaths.empty(); }

    void info(const QString& text, const QString& title = {}) override;
    void warning(const QString& text, const QString& title = {}) override;
    void error(const QString& text, const QString& title = {}) override;
    Answer yesNo(const QString& text, Icon icon = Icon::Question, const QString& title = {}) override;
    Answer yesNoCancel(const QString& text, Icon icon = Icon::Question, const QString& title = {}) override;
    std::optional<QString> askText(const QString& label, bool password = false,
                                   const QString& initial = {}, const QString& title = {}) override;
    std::optional<QString> saveFileName(const QString& proposed, const QString& filter,
                                        const QString& title = {}) override;

private:
    Answer nextAnswer(const QString& text);
    std::vector<Record> m_records;
    std::deque<Answer> m_answers;
    std::deque<std::optional<QString>> m_texts;
    std::deque<std::optional<QString>> m_savePaths;
};

// Installs a ScriptedPrompter for the lifetime of the guard (tests).
class ScopedScriptedPrompter {
public:
    ScopedScriptedPrompter();
    ~ScopedScriptedPrompter();
    ScriptedPrompter* operator->() { return m_p; }
    ScriptedPrompter& operator*() { return *m_p; }

private:
    ScriptedPrompter* m_p;
    std::unique_ptr<Prompter> m_previous;
};

} // namespace velmora

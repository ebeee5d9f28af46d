/*
 * Shows the program's messages, questions and save dialogs through one replaceable prompter, and
 * builds the file names and period texts that a save dialog proposes. A call on prompter() reaches
 * a front object, which hides the visible progress boxes and passes the call to the prompter held
 * in current(). The dialog prompter sends messages and yes/no questions through runBox, which
 * measures the text and turns to a scrolling list when the box would be too high. The scripted
 * prompter shows nothing: it records each call and takes its answers from queues. setPrompter
 * swaps what current() holds, and ScopedScriptedPrompter does so for its own lifetime.
 */
#include "common/prompter.h"

#include "common/paths.h"
#include "common/session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QStandardPaths>
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace velmora {

namespace {
// Returns the owning pointer itself by reference, so setPrompter can move the old prompter out and
// a new one in. The first call makes a DialogPrompter without a parent window.
std::unique_ptr<Prompter>& current()
{
    static std::unique_ptr<Prompter> p = std::make_unique<DialogPrompter>();
    return p;
}

// Icon::None leaves the switch and shares the last return with a value outside the enum: no
// picture.
QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

QString Prompter::defaultTitle() { return QStringLiteral("Velmora"); }

QString Prompter::displayText(const QString& text)
{
    QString t = text;
    // Both orders of the pair become one "\n", and two breaks in a row stay two: "a\r\n\r\nb" is
    // "a\r\n\nb" after this line and "a\n\nb" after the next. A lone "\r" is kept.
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// A prompter that does not override this has no save dialog, and its callers see the same result
// as a cancelled one.
std::optional<QString> Prompter::saveFileName(const QString&, const QString&, const QString&)
{
    return std::nullopt;
}

namespace {
// While a message or a question is up, no progress box of the program stands over it or takes
// its keys: the progress boxes shown at that moment are hidden for the time of the box, and
// shown again after the answer when they still exist (the work goes on under them).
class ProgressBoxesAside {
public:
    ProgressBoxesAside()
    {
        // Without a QApplication (only a QCoreApplication, or none) there are no widgets to look
        // through; the list stays empty and the destructor has nothing to do.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QProgressDialog*>(w); box && box->isVisible()) {
                // Only boxes visible now are noted, so one that was hidden already is not brought
                // up by the destructor. For the same reason a second message opened during the
                // first leaves the first one's boxes alone.
                m_hidden.emplace_back(box);
                box->hide();
            }
    }
    ~ProgressBoxesAside()
    {
        for (const QPointer<QProgressDialog>& box : m_hidden)
            if (box)
                box->show();
    }
    // A copy would show the boxes again at its own end, while the message may still be up.
    ProgressBoxesAside(const ProgressBoxesAside&) = delete;
    ProgressBoxesAside& operator=(const ProgressBoxesAside&) = delete;

private:
    // Guarded pointers, since the event loop of the open dialog lets the work go on and its
    // progress box may be deleted there; the pointer is then null and the destructor skips it.
    std::vector<QPointer<QProgressDialog>> m_hidden;
};

// The prompter every caller gets: the installed one, with the program's progress boxes set
// aside around each message, question and dialog.
class FrontPrompter final : public Prompter {
public:
    // The guard is made before the call and destroyed after it, also when the prompter throws.
    // current() is asked anew at each call, so a prompter installed later is used at once.
    void info(const QString& text, const QString& title) override
    {
        ProgressBoxesAside aside;
        current()->info(text, title);
    }
    void warning(const QString& text, const QString& title) override
    {
        ProgressBoxesAside aside;
        current()->warning(text, title);
    }
    void error(const QString& text, const QString& title) override
    {
        ProgressBoxesAside aside;
        current()->error(text, title);
    }
    Answer yesNo(const QString& text, Icon icon, const QString& title) override
    {
        ProgressBoxesAside aside;
        // The answer is there before the guard's destructor runs, so the progress boxes come back
        // only when the question is closed.
        return current()->yesNo(text, icon, title);
    }
    Answer yesNoCancel(const QString& text, Icon icon, const QString& title) override
    {
        ProgressBoxesAside aside;
        return current()->yesNoCancel(text, icon, title);
    }
    std::optional<QString> askText(const QString& label, bool password, const QString& initial,
                                   const QString& title) override
    {
        ProgressBoxesAside aside;
        return current()->askText(label, password, initial, title);
    }
    std::optional<QString> saveFileName(const QString& proposed, const QString& filter, const QString& title) override
    {
        ProgressBoxesAside aside;
        // The start path is settled here, ahead of the installed prompter. A scripted prompter
        // therefore records, and accepts by default, the settled path and not the one the caller
        // gave.
        return current()->saveFileName(saveDialogStart(proposed), filter, title);
    }
};
} // namespace

// Tests the folder of the proposed path and keeps the path whole or keeps only its file name.
QString saveDialogStart(const QString& proposed)
{
    const QFileInfo info(proposed);
    const QString folder = QDir::cleanPath(info.absolutePath());
    // The slash added to the root keeps neighbours apart: "/opt/app/x" lies within "/opt/app",
    // "/opt/app2" does not. Both sides are made absolute and cleaned first, so ".." and a closing
    // slash do not matter. An empty root holds nothing.
    const auto within = [&folder](const QString& root) {
        const QString r = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
        return !root.isEmpty() && (folder == r || folder.startsWith(r + u'/'));
    };
    // A folder of the data root is the program's own: made when it is not there yet.
    const bool dataFolder = within(Paths::dataRoot()) && (QFileInfo(folder).isDir() || QDir().mkpath(folder));
    // The working folder itself (where the program happened to be started), not the folders in it.
    const bool workingFolder = folder == QDir::cleanPath(QDir::currentPath());
    // A data folder passes even when it lies inside the program's folder or is the working folder,
    // which is why dataFolder is asked first. A bare "Liste.xlsx" is not absolute and goes on to
    // the documents folder. The folder must exist by now; a missing data folder was made above.
    if (info.isAbsolute() && QFileInfo(folder).isDir() && (dataFolder || (!within(Paths::programFolder()) && !workingFolder)))
        return proposed;
    // The user's documents folder, made when the desktop has not made it yet; the home folder
    // only when it cannot be.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // mkpath is tried only when the folder is named but not there; the home folder is taken when
    // no name is known or the making fails.
    if (documents.isEmpty() || (!QFileInfo(documents).isDir() && !QDir().mkpath(documents)))
        documents = QDir::homePath();
    // Only the last part of the proposed path is kept, so "/gone/x/Liste.xlsx" becomes
    // "Liste.xlsx" in the documents folder.
    return QDir(documents).filePath(info.fileName());
}

QString proposedFileName(const QString& what, const QString& suffix) { return proposedFileName(what, suffix, QString()); }

// One pass finds the earliest and the latest month by comparing their text(), so the order of the
// list and repeated months do not matter. Months that are not valid are passed over.
QString contentPeriodText(const QList<WorkingPeriod>& months)
{
    std::optional<WorkingPeriod> first, last;
    for (const WorkingPeriod& m : months) {
        if (!m.isValid())
            continue;
        if (!first || m.text() < first->text())
            first = m;
        if (!last || m.text() > last->text())
            last = m;
    }
    if (!first)
        return {};
    // The month is padded to two digits: year 2024 and month 6 give "2024-06".
    const auto name = [](const WorkingPeriod& m) { return QStringLiteral("%1-%2").arg(m.year()).arg(m.month(), 2, 10, QLatin1Char('0')); };
    if (first->text() == last->text())
        return name(*first);
    // Only the two ends are looked at, not the months between. dateRangePeriodText counts on this,
    // as it passes just the first and the last month. 2023-01 to 2024-12 spans two years and gives
    // "2023-01_2024-12".
    if (first->year() == last->year() && first->month() == 1 && last->month() == 12)
        return QString::number(first->year());
    return name(*first) + u'_' + name(*last);
}

QString dateRangePeriodText(const QDate& first, const QDate& last)
{
    if (!first.isValid() || !last.isValid())
        return {};
    // The dates may come in either order; the earlier one is named first.
    const QDate from = std::min(first, last), to = std::max(first, last);
    // Whole months need a first day at the start and a last day at the end: 2024-02-01 to
    // 2024-02-29 gives "2024-02", while 2024-02-01 to 2024-02-28 is written as days.
    if (from.day() == 1 && to.day() == to.daysInMonth())
        return contentPeriodText({WorkingPeriod(from.year(), from.month()), WorkingPeriod(to.year(), to.month())});
    const QString format = QStringLiteral("yyyy-MM-dd");
    return from == to ? from.toString(format) : from.toString(format) + u'_' + to.toString(format);
}

QString yearRangePeriodText(int first, int last)
{
    // A number below 1 is not taken as a year. Passed on to proposedFileName, the empty text gives
    // the working month.
    if (first < 1 || last < 1)
        return {};
    // The order of the two boxes does not matter: 2024 and 2011 give "2011_2024".
    const int from = std::min(first, last), to = std::max(first, last);
    return from == to ? QString::number(from) : QStringLiteral("%1_%2").arg(from).arg(to);
}

// For company F1, the title "Liste: A/B", the suffix ".xlsx" and the period "2024" give "Liste-
// A-B F1 2024.xlsx". Without a login or a company code the period is left out too.
QString proposedFileName(const QString& what, const QString& suffix, const QString& period)
{
    // Line breaks and runs of spaces in a title become single spaces here, before the loop below
    // could turn the breaks into '-'.
    QString name = what.simplified();
    const Session& s = session();
    if (s.isLoggedIn() && !s.companyCode().isEmpty()) {
        name += u' ' + s.companyCode();
        if (!period.isEmpty())
            name += u' ' + period;
        else if (s.period().isValid())
            name += QStringLiteral(" %1-%2").arg(s.period().year()).arg(s.period().month(), 2, 10, QLatin1Char('0'));
    }
    // Runs after the company's code and the period are added, so they are cleaned as well. The
    // suffix is added later and stays as given.
    for (QChar& c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            c = u'-';
    return name.trimmed() + suffix;
}

// The front holds no prompter of its own, so a reference kept by a caller stays good when
// setPrompter installs another one.
Prompter& prompter()
{
    static FrontPrompter front;
    return front;
}

// The caller owns the returned prompter, and dropping the result destroys it. The new one must not
// be null, as FrontPrompter calls through the slot without a test.
std::unique_ptr<Prompter> setPrompter(std::unique_ptr<Prompter> p)
{
    std::unique_ptr<Prompter> previous = std::move(current());
    current() = std::move(p);
    return previous;
}

// ---- message boxes ----

QWidget* dialogParent(QWidget* fixed)
{
    // A box parented to the window that asks stays above it, even over a window kept on top.
    if (fixed)
        return fixed;
    // Null when no window of the program is active; the box then has no parent. The climb below
    // also ends in null for a progress box that has no parent.
    QWidget* active = QApplication::activeWindow();
    // Never a progress box, which is set aside while the box is up: the window under it.
    while (active && qobject_cast<QProgressDialog*>(active))
        active = active->parentWidget() ? active->parentWidget()->window() : nullptr;
    return active;
}

// The program speaks Turkish whatever the desktop's language is.
static const std::pair<QMessageBox::StandardButton, const char16_t*> kButtonCaptions[] = {
    {QMessageBox::Ok, u"Tamam"}, {QMessageBox::Yes, u"Evet"}, {QMessageBox::No, u"Hayır"}, {QMessageBox::Cancel, u"İptal"}};

// Ok and a box closed without a choice both end as Cancel. The plain messages ignore the result,
// and yesNo turns it into No.
static Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

// The part of the screen a box may take: what is left of it beside the task bar, less a margin.
static QRect boxRoom(QWidget* parent)
{
    // The parent's own screen counts, as another monitor may be smaller. With no screen known, a
    // fixed area of 1024 by 768 is used.
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // A twentieth is taken off at each side, leaving nine tenths: 1920 by 1040 gives 1728 by 936.
    return room.adjusted(room.width() / 20, room.height() / 20, -room.width() / 20, -room.height() / 20);
}

// A message too long for the screen (a list of many persons): its first paragraph on top, the
// lines between in a list that scrolls, its last paragraph below and the buttons always on the
// screen.
static Answer runListBox(QWidget* parent, Icon icon, const QString& shown, const QString& title,
                         QMessageBox::StandardButtons buttons)
{
    QStringList lines = shown.split(QLatin1Char('\n'));
    QStringList head, tail;
    // An empty QString finds the empty lines. For "A", "", "p1", "p2", "", "B" the blanks are at 1
    // and 4: the head is "A", the tail "B" and the list "p1" and "p2". With fewer than two blank
    // lines, or a blank as the very first or last line, the whole text goes into the list.
    const qsizetype firstBlank = lines.indexOf(QString());
    const qsizetype lastBlank = lines.lastIndexOf(QString());
    if (firstBlank > 0 && lastBlank > firstBlank && lastBlank < lines.size() - 1) {
        // Head and tail are copied out before lines is cut down to the middle. Further blank lines
        // in the middle stay in the list.
        head = lines.mid(0, firstBlank);
        tail = lines.mid(lastBlank + 1);
        lines = lines.mid(firstBlank + 1, lastBlank - firstBlank - 1);
    }
    QDialog box(parent);
    box.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&box);
    auto* top = new QHBoxLayout;
    // Icon::None is not in this table, so such a box gets no picture.
    const std::pair<Icon, QStyle::StandardPixmap> pictures[] = {{Icon::Information, QStyle::SP_MessageBoxInformation},
                                                                {Icon::Question, QStyle::SP_MessageBoxQuestion},
                                                                {Icon::Warning, QStyle::SP_MessageBoxWarning},
                                                                {Icon::Error, QStyle::SP_MessageBoxCritical}};
    for (const auto& [kind, pixmap] : pictures) {
        if (kind != icon)
            continue;
        auto* picture = new QLabel(&box);
        const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        picture->setPixmap(box.style()->standardIcon(pixmap, nullptr, &box).pixmap(side, side));
        picture->setAlignment(Qt::AlignTop);
        top->addWidget(picture);
    }
    if (!head.isEmpty()) {
        auto* label = new QLabel(head.join(QLatin1Char('\n')), &box);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        top->addWidget(label, 1);
    }
    layout->addLayout(top);
    auto* list = new QPlainTextEdit(lines.join(QLatin1Char('\n')), &box);
    // The name lets findChild reach the list from outside this function.
    list->setObjectName(QStringLiteral("promptList"));
    list->setReadOnly(true);
    layout->addWidget(list, 1);
    if (!tail.isEmpty()) {
        auto* label = new QLabel(tail.join(QLatin1Char('\n')), &box);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
    }
    auto* row = new QDialogButtonBox(&box);
    // Stays Cancel when the dialog is closed by Escape or its window button, since no clicked
    // handler runs then.
    int pressed = QMessageBox::Cancel;
    // The buttons come in the order of the caption table. Their roles only affect how the row
    // places them; the answer is set by the clicked handler.
    for (const auto& [button, caption] : kButtonCaptions)
        if (buttons.testFlag(button)) {
            QPushButton* b = row->addButton(QString::fromUtf16(caption),
                                            button == QMessageBox::No || button == QMessageBox::Cancel ? QDialogButtonBox::RejectRole
                                                                                                       : QDialogButtonBox::AcceptRole);
            // pressed and box are captured by reference, which holds because exec() returns before
            // either goes out of scope. Each button ends the dialog as Accepted, even No and
            // Cancel; pressed alone tells them apart.
            QObject::connect(b, &QPushButton::clicked, &box, [&pressed, &box, button] {
                pressed = button;
                box.done(QDialog::Accepted);
            });
        }
    layout->addWidget(row);
    const QRect room = boxRoom(parent);
    // Widths are measured in the list's own font, as that is where these lines are drawn.
    const QFontMetrics fm(list->font());
    int widest = 0;
    for (const QString& l : std::as_const(lines))
        widest = std::max(widest, fm.horizontalAdvance(l));
    // A line wider than the screen (a long paragraph) is wrapped, so it is read without scrolling sideways.
    list->setLineWrapMode(widest + 80 > room.width() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // With 1728 pixels of room, a widest line of 600 gives a width of 680 and one of 100 gives
    // 480. The room wins over the 480 on a narrow screen. The height grows by one text line for
    // each line of the list until the room is used up; beyond that the list scrolls.
    box.resize(std::min(room.width(), std::max(480, widest + 80)),
               std::min(room.height(), box.sizeHint().height() + fm.lineSpacing() * int(lines.size())));
    // Keeps the buttons on the screen when the layout or the user would make the box higher.
    box.setMaximumHeight(room.height());
    box.exec();
    return answerOf(pressed);
}

// The height a message box takes when shown: it wraps its text at about half the screen's width
// then, which its size hint before it is shown does not count yet.
static int shownHeight(QMessageBox& box, QWidget* owner)
{
    const int unwrapped = box.sizeHint().height();
    // QMessageBox gives its text label this object name. If it is not found, the plain size hint
    // has to do.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QLayout* layout = box.layout();
    if (!label || !layout)
        return unwrapped;
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    const bool wrapped = label->wordWrap();
    // Wrapping is turned on only to measure, and the layout is activated so that it counts the new
    // setting. The label's own setting is put back below, before the box is shown.
    label->setWordWrap(true);
    layout->activate();
    // On a screen 1920 wide this is 500, on one 800 wide it is 400, but never less than the layout
    // itself needs.
    const int width = std::max(std::min(screenWidth / 2, 500), layout->totalMinimumSize().width());
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalMinimumSize().height();
    label->setWordWrap(wrapped);
    // The larger of the two heights, so the estimate does not fall below the box's own hint.
    return std::max(unwrapped, height);
}

static Answer runBox(QWidget* parent, Icon icon, const QString& text, const QString& title,
                     QMessageBox::StandardButtons buttons)
{
    // Settled once, so that the box, its measuring and the list box all refer to the same window
    // and screen.
    QWidget* owner = dialogParent(parent);
    const QString caption = title.isEmpty() ? Prompter::defaultTitle() : title;
    const QString shown = Prompter::displayText(text);
    QMessageBox box(boxIcon(icon), caption, shown, buttons, owner);
    // The captions are set before the measuring, because the width of the buttons counts in the
    // layout's minimum. Buttons the box does not have come back null and are skipped.
    for (const auto& [button, caption] : kButtonCaptions)
        if (QAbstractButton* b = box.button(button))
            b->setText(QString::fromUtf16(caption));
    // The message box is then never shown; its text goes on with plain "\n" breaks, which
    // runListBox splits at.
    if (shownHeight(box, owner) > boxRoom(owner).height())
        return runListBox(owner, icon, shown, caption, buttons);
    return answerOf(box.exec());
}

void DialogPrompter::info(const QString& text, const QString& title)
{
    runBox(m_parent, Icon::Information, text, title, QMessageBox::Ok);
}
void DialogPrompter::warning(const QString& text, const QString& title)
{
    runBox(m_parent, Icon::Warning, text, title, QMessageBox::Ok);
}
void DialogPrompter::error(const QString& text, const QString& title)
{
    runBox(m_parent, Icon::Error, text, title, QMessageBox::Ok);
}
Answer DialogPrompter::yesNo(const QString& text, Icon icon, const QString& title)
{
    const Answer a = runBox(m_parent, icon, text, title, QMessageBox::Yes | QMessageBox::No);
    // The list box gives Cancel when it is closed without a button. A caller of yesNo expects one
    // of two answers, so that counts as No.
    return a == Answer::Cancel ? Answer::No : a;
}
Answer DialogPrompter::yesNoCancel(const QString& text, Icon icon, const QString& title)
{
    return runBox(m_parent, icon, text, title, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}
std::optional<QString> DialogPrompter::askText(const QString& label, bool password, const QString& initial,
                                               const QString& title)
{
    QInputDialog dialog(dialogParent(m_parent));
    dialog.setWindowTitle(title.isEmpty() ? defaultTitle() : title);
    dialog.setLabelText(displayText(label));
    dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("Tamam"));
    dialog.setCancelButtonText(QStringLiteral("İptal"));
    // Cancelled gives nullopt, while OK on an empty line gives an empty string, so a caller can
    // tell the two apart.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> DialogPrompter::saveFileName(const QString& proposed, const QString& filter,
                                                    const QString& title)
{
    QFileDialog dialog(dialogParent(m_parent), title.isEmpty() ? defaultTitle() : title, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // With "Liste.xlsx" proposed, a typed "Mart" comes back as "Mart.xlsx".
    const QString suffix = QFileInfo(proposed).suffix();
    if (!suffix.isEmpty())
        dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

// ---- scripted ----

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const auto& r : m_records)
        out << r.text;
    return out;
}

void ScriptedPrompter::info(const QString& text, const QString& title)
{
    m_records.push_back({QStringLiteral("info"), text, title, Icon::Information});
}
void ScriptedPrompter::warning(const QString& text, const QString& title)
{
    m_records.push_back({QStringLiteral("warning"), text, title, Icon::Warning});
}
void ScriptedPrompter::error(const QString& text, const QString& title)
{
    m_records.push_back({QStringLiteral("error"), text, title, Icon::Error});
}
// Yes/no and yes/no/cancel questions share one queue, used in the order asked. The callers record
// the question first, so it is in records() even when this throws. A queued Cancel is returned as
// it is, also to yesNo.
Answer ScriptedPrompter::nextAnswer(const QString& text)
{
    if (m_answers.empty())
        throw std::logic_error("unscripted question: " + text.toStdString());
    const Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}
Answer ScriptedPrompter::yesNo(const QString& text, Icon icon, const QString& title)
{
    m_records.push_back({QStringLiteral("yesNo"), text, title, icon});
    return nextAnswer(text);
}
Answer ScriptedPrompter::yesNoCancel(const QString& text, Icon icon, const QString& title)
{
    m_records.push_back({QStringLiteral("yesNoCancel"), text, title, icon});
    return nextAnswer(text);
}
// The initial text and the password flag are not recorded. A queued nullopt plays the cancelled
// dialog.
std::optional<QString> ScriptedPrompter::askText(const QString& label, bool, const QString&, const QString& title)
{
    m_records.push_back({QStringLiteral("askText"), label, title, Icon::None});
    if (m_texts.empty())
        throw std::logic_error("unscripted text request: " + label.toStdString());
    auto t = m_texts.front();
    m_texts.pop_front();
    return t;
}

std::optional<QString> ScriptedPrompter::saveFileName(const QString& proposed, const QString&, const QString& title)
{
    m_records.push_back({QStringLiteral("saveFile"), proposed, title, Icon::None});
    if (m_savePaths.empty())
        return proposed;
    // Taken out before pop_front, which destroys the element.
    const std::optional<QString> p = std::move(m_savePaths.front());
    m_savePaths.pop_front();
    if (!p)
        return std::nullopt;
    return *p;
}

ScopedScriptedPrompter::ScopedScriptedPrompter()
{
    auto p = std::make_unique<ScriptedPrompter>();
    // The plain pointer is taken before ownership moves to the slot; it stays good as long as this
    // prompter is installed.
    m_p = p.get();
    m_previous = setPrompter(std::move(p));
}

ScopedScriptedPrompter::~ScopedScriptedPrompter()
{
    // The scripted prompter comes back as the unused result and is destroyed here, with its
    // records. Nested guards must end in reverse order, or an older prompter is put back too soon.
    setPrompter(std::move(m_previous));
}

} // namespace velmora

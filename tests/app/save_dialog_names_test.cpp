// Every save dialog the assembled program opens, found by pressing every button of every window
// (program windows too) of a company with rows in every table, the print dialog of every preview
// opened so with them: the name it proposes carries the company's code and the period, so that
// the files of companies and months never take each other's names, the period is the one the
// file holds, and it never opens in the home folder.
#include "common/connections.h"
#include "common/database.h"
#include "common/desktop.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/schema.h"
#include "common/session.h"
#include "common/spreadsheet_reader.h"
#include "shell/company_files.h"

#include "assembled_program.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>

namespace velmora::test {
namespace {

const QString kCode = u"KOD7"_qs;

// One row of every declared column under `key`: numbers 1, texts of their own, months and dates
// on the 15th of `month` (a person's own dates in 2020, before every month of the data).
Row everyFieldRowOf(const TableDef& t, qint64 key = 1, const WorkingPeriod& month = WorkingPeriod(2024, 1))
{
    const bool person = t.name == u"pers";
    const QDate day(person ? 2020 : month.year(), month.month(), 15);
    Row r;
    for (const ColumnDef& c : t.columns) {
        const QString name = c.name.toLower();
        if (c.primaryKey) {
            r.set(c.name, key);
        } else if (name == u"pkod" || name == u"personel_kodu" || name == u"perkod") {
            r.set(c.name, u"P0001"_qs);
        } else if (c.type == ColumnType::Text && (name.endsWith(u"_ay") || name == u"ay" || name == u"donem")) {
            r.set(c.name, month.text());
        } else if (c.type == ColumnType::Integer && (name.endsWith(u"yil") || name.endsWith(u"yili"))) {
            r.set(c.name, month.year());
        } else {
            switch (c.type) {
            case ColumnType::Text: r.set(c.name, u"Değer"_qs); break;
            case ColumnType::Integer: r.set(c.name, 1); break;
            case ColumnType::Money:
            case ColumnType::Real: r.set(c.name, 1500.0); break;
            case ColumnType::Date: r.set(c.name, day); break;
            case ColumnType::DateTime: r.set(c.name, QDateTime(day, QTime(9, 30))); break;
            case ColumnType::Flag: r.set(c.name, u"E"_qs); break;
            case ColumnType::Blob: break;
            }
        }
    }
    return r;
}

// The months of the data found in what a file holds: a month ("202403") or a day of it
// ("15.03.2024", "2024-03-15").
QList<WorkingPeriod> dataMonthsIn(const QString& content, const QList<WorkingPeriod>& dataMonths)
{
    QList<WorkingPeriod> found;
    for (const WorkingPeriod& m : dataMonths) {
        const QString mm = QStringLiteral("%1").arg(m.month(), 2, 10, QLatin1Char('0'));
        const QString yyyy = QString::number(m.year());
        if (content.contains(m.text()) || content.contains(u"15."_qs + mm + u'.' + yyyy) ||
            content.contains(yyyy + u'-' + mm + u"-15"_qs))
            found << m;
    }
    return found;
}

// The days from the first through the last that the period in a proposed name covers ("2024",
// "2024-03", "2024-01_2024-03", "2024-03-05_2024-04-04", "Tüm Yıllar"); nullopt when it names none.
std::optional<std::pair<QDate, QDate>> periodOfName(const QString& file)
{
    const QRegularExpressionMatch m = QRegularExpression(u" "_qs + kCode + u" (.+)\\.[A-Za-z]+$"_qs).match(file);
    if (!m.hasMatch())
        return std::nullopt;
    const QString period = m.captured(1);
    if (period == u"Tüm Yıllar")
        return std::pair{QDate(1, 1, 1), QDate(9999, 12, 31)};
    const QStringList parts = period.split(u'_');
    if (parts.size() > 2)
        return std::nullopt;
    std::optional<std::pair<QDate, QDate>> span;
    for (const QString& part : parts) {
        const QStringList n = part.split(u'-');
        QDate first, last;
        if (n.size() == 1 && n[0].size() == 4) {
            first = QDate(n[0].toInt(), 1, 1), last = QDate(n[0].toInt(), 12, 31);
        } else if (n.size() == 2) {
            first = QDate(n[0].toInt(), n[1].toInt(), 1), last = first.isValid() ? first.addMonths(1).addDays(-1) : QDate();
        } else if (n.size() == 3) {
            first = last = QDate(n[0].toInt(), n[1].toInt(), n[2].toInt());
        }
        if (!first.isValid() || !last.isValid())
            return std::nullopt;
        span = span ? std::pair{span->first, last} : std::pair{first, last};
    }
    return span;
}

// A file a save dialog or a print dialog proposed, pressing `where`; what it holds when known.
struct Proposed {
    QString where;   // "window/button"
    QString path;
    QString content; // the texts of the document or the workbook; empty when not read
};

class SaveDialogNames : public ProgramWalk {
protected:
    void SetUp() override { startWalk({kCode}); }

    // Presses every button of every window, each save dialog answered with `answer(k)` (the k-th
    // of the press; nullopt cancels it) and every question with `questions`.
    std::vector<Proposed> walkEveryButton(const std::function<std::optional<QString>(int)>& answer, Answer questions = Answer::Yes)
    {
        std::vector<Proposed> out;
        for (const QString& name : shell::WindowRegistry::registered()) {
            // The SGK window's buttons go to the SGK's web pages; the main window's items open the
            // other windows, which the walk visits itself. The other program windows are walked too.
            if (name == u"frmMain" || name == u"ebeyannameF")
                continue;
            QWidget* w = shell::WindowRegistry::find(name);
            EXPECT_TRUE(w) << name.toStdString();
            if (!w)
                continue;
            const QList<QAbstractButton*> buttons = w->findChildren<QAbstractButton*>();
            for (const QPointer<QAbstractButton> b : buttons) {
                if (!b || !b->isEnabled() || b->text().isEmpty() || !shell::WindowRegistry::existing(name))
                    continue;
                w->show();
                pickFirstRows(w);
                prompts->clear();
                walkable.printedContents.clear();
                std::vector<std::optional<QString>> answers;
                for (int k = 0; k < 30; ++k) {
                    prompts->queueAnswer(questions);
                    prompts->queueText(std::nullopt);
                    answers.push_back(answer(k));
                    prompts->queueSavePath(answers.back());
                }
                const QString where = name + u'/' + b->objectName();
                try {
                    b->click();
                } catch (const std::exception&) {
                    // a question beyond the answers given: the walk goes on
                }
                // Through the prompter (a preview's print without a printer too, holding the
                // previewed texts), and the dialogs opened past it (a print dialog's PDF file, a
                // file dialog of its own), found as the walk closes them.
                int k = 0;
                for (size_t i = 0; i < prompts->records().size(); ++i)
                    if (const auto& r = prompts->records()[i]; r.kind == u"saveFile") {
                        const std::optional<QString> written = answers[size_t(std::min(k++, 29))];
                        QString content = written ? walkable.printedContents.value(i) : QString();
                        if (written && r.text.endsWith(u".xlsx"_qs) && QFileInfo::exists(*written)) {
                            const SheetReadResult sheet = readFirstWorksheet(*written);
                            for (const QStringList& row : sheet.grid.rows)
                                content += row.join(u'|') + u'\n';
                        }
                        out.push_back({where, r.text, content});
                    }
                for (qsizetype i = 0; i < walkable.proposedFiles.size(); ++i)
                    out.push_back({where, walkable.proposedFiles[i], walkable.proposedContents.value(i)});
                walkable.proposedFiles.clear();
                walkable.proposedContents.clear();
                walkable.printedContents.clear();
            }
            w->hide();
        }
        return out;
    }
};

TEST_F(SaveDialogNames, EverySaveDialogProposesANameWithTheCompanyAndThePeriod)
{
    logInto(kCode);
    ASSERT_FALSE(HasFatalFailure());
    fillEveryTable(1, [](const TableDef& t) { return everyFieldRowOf(t); });

    QStringList proposed, unnamed;
    for (const Proposed& p : walkEveryButton([](int) { return std::nullopt; })) { // nothing is written
        const QString file = QFileInfo(p.path).fileName();
        const QString where = p.where + u": "_qs + file;
        proposed << where;
        // The backup of every company holds no one company and no one month: it is named by its day.
        if (p.where.endsWith(u"/TumFirmaYedekBtn"_qs))
            continue;
        // The company's code with the period, or a declaration's name as the authorities
        // prescribe it (the code, the year and the month joined).
        const bool prescribed = QRegularExpression(kCode + u"20\\d{4}\\."_qs).match(file).hasMatch();
        if (!file.contains(kCode) || (!periodOfName(file) && !prescribed))
            unnamed << where;
        if (QDir::cleanPath(QFileInfo(p.path).absolutePath()) == QDir::cleanPath(QDir::homePath()))
            unnamed << where + u" (in the home folder)"_qs;
    }
    std::cout << "Save dialogs opened:\n  " << proposed.join(u"\n  "_qs).toStdString() << std::endl;
    EXPECT_GE(proposed.size(), 5);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u"\n"_qs).toStdString();
}

// On a company whose movements are of January and March while the working month is June, the
// name of every file the program proposes to save, a document or a workbook, covers the months
// the file holds: the months of its rows, or the range its own boxes chose, never the working
// month alone. Declarations keep the names the authorities prescribe (no company and period of
// this form); backups are named by their day.
TEST_F(SaveDialogNames, EveryFileOfOtherMonthsIsNamedAfterThem)
{
    logInto(kCode);
    ASSERT_FALSE(HasFatalFailure());
    const QList<WorkingPeriod> dataMonths{WorkingPeriod(2024, 1), WorkingPeriod(2024, 3)};
    fillEveryTable(1, [&](const TableDef& t) { return everyFieldRowOf(t, 1, dataMonths[0]); });
    fillEveryTable(2, [&](const TableDef& t) { return everyFieldRowOf(t, 2, dataMonths[1]); });
    session().setPeriod(WorkingPeriod(2024, 6));
    QCoreApplication::processEvents();

    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QStringList checked, misnamed;
    int files = 0; // every file written under a name of its own
    const auto written = [&](int) -> std::optional<QString> { return out.filePath(QStringLiteral("kayit-%1.xlsx").arg(++files)); };
    // Twice: a list a button fills (a "Göster") is there when a later press of the first round
    // missed it. Every question is answered No, so that no row is deleted on the way.
    walkEveryButton([](int) { return std::nullopt; }, Answer::No);
    for (const Proposed& p : walkEveryButton(written, Answer::No)) {
        const QString file = QFileInfo(p.path).fileName();
        const QList<WorkingPeriod> held = dataMonthsIn(p.content, dataMonths);
        if (held.isEmpty() || p.where.endsWith(u"/TumFirmaYedekBtn"_qs))
            continue;
        QStringList months;
        for (const WorkingPeriod& m : held)
            months << m.text();
        const QString where = p.where + u": "_qs + file + u" holds "_qs + months.join(u',');
        checked << where;
        const std::optional<std::pair<QDate, QDate>> span = periodOfName(file);
        bool covered = span.has_value();
        for (const WorkingPeriod& m : held)
            covered = covered && QDate(m.year(), m.month(), 15) >= span->first && QDate(m.year(), m.month(), 15) <= span->second;
        if (!covered)
            misnamed << where;
    }
    std::cout << "Files of the data's months:\n  " << checked.join(u"\n  "_qs).toStdString() << std::endl;
    EXPECT_GE(checked.size(), 5);
    EXPECT_TRUE(misnamed.isEmpty()) << misnamed.join(u"\n"_qs).toStdString();
}

} // namespace
} // namespace velmora::test

#pragma once
#include "accounts/posting.h"
#include "common/working_period.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace velmora::accounts {

// What the clerk is told of postings that stayed behind or went away: the payroll's and the
// sheet's postings whose stored figures changed since, and the movements a deletion took out.

// A posting of a month whose amount the stored figure no longer holds: its kind, the person,
// what was posted (none: others were posted, this person was not) and what the file holds now.
struct StalePosting {
    QString kind;
    QString person;
    std::optional<double> posted;
    double now = 0;
};

// A person's figure as the file holds it, that a source posts.
struct PostedFigure {
    QString code;
    QString name;
    double amount = 0;
};

// The source's movements of the month, summed by person, against `figures` (one per person; a
// person with no figure holds 0): each person whose posted amount differs in kuruş, under
// `kind`, added to `out`. Nothing when the source posted nothing in the month; a person
// never posted is named only when his figure is not 0. `figures` is asked for only when the
// source posted something in the month (a month never posted reads none of its rows).
void findStalePostings(const QSqlDatabase& db, const PostingSource& source, const QString& month, const QString& kind,
                       const std::function<std::vector<PostedFigure>()>& figures, std::vector<StalePosting>& out);

// One line per posting, "Net Ücret Tahakkuku: Ali Veli (aktarılan 10.000,00, bordroda 15.000,00)":
// `where` names what holds the figure now ("bordroda", "puantajda").
QString stalePostingLines(const std::vector<StalePosting>& stale, const QString& where);

// What a deletion took out of the accounts with the rows it deleted, one line per movement
// ("Banka Ödemesi: Ali Veli 28.075,50"), after the heading; empty when nothing went.
QString removedPostingsText(const std::vector<AccountPoster::Removed>& removed);
// The lines alone, for a deletion that gathers them from several writers (the bulk deletes).
QStringList removedPostingLines(const std::vector<AccountPoster::Removed>& removed);

// The month's advances the advance window ("Avans İşlemleri") debited, by person code: their sum
// in kuruş and the person's name as posted. None in a file without accounts.
struct WindowAdvance {
    qint64 kurus = 0;
    QString name;
};
QHash<QString, WindowAdvance> advancesPostedFromWindow(const QSqlDatabase& db, const QString& month);

// After the advance window's posting: each person whose advance of the month the payroll's
// payment posting debited too, with both amounts, and what mends it; empty when there is none.
QString advancesPostedTwiceText(const QSqlDatabase& db, const WorkingPeriod& month);

} // namespace velmora::accounts

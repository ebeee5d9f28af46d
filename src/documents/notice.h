#pragma once
#include "common/service_period.h"
#include "common/working_period.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace velmora {
struct PayrollParams;
}

namespace velmora::documents {

// The legal notice period of a service from its first day through `lastDay` (Labour Law
// art. 17): under six months 2 weeks, from six months below a year and a half 4 weeks, from a
// year and a half through three years 6 weeks, beyond three years 8 weeks; months counted by
// anniversaries. The notice letters and the notice-pay form both take it from here.
struct NoticePeriod {
    ServicePeriod service; // not valid when the last day is before the first
    int days = 0;          // 0 when the service is not valid
    QString note;          // "(14 Günlük Ücret.)" .. ; empty when days is 0
};
NoticePeriod noticePeriod(const QDate& firstDay, const QDate& lastDay);

// The cumulative income-tax bases of the payroll around the exit month.
struct CumulativeBases {
    bool exitMonthFound = false;
    double exitMonth = 0;        // gv_matrahi + onceki_aylarGVmatrahi of the exit month's row
    bool previousLooked = false; // the month before was looked up (exit row missing, not January)
    bool previousFound = false;
    double previousMonth = 0;    // the same sum of the month before
};

// The person's payroll rows of the exit month (and, without one, of the month before), found
// by person and month whatever the working year is. Code and months are bound.
CumulativeBases findCumulativeBases(const QSqlDatabase& db, const QString& pkod, const WorkingPeriod& exitMonth);

// Shown when a row is missing.
inline const QString kNoticeNoExitMonthRow =
    QStringLiteral("Çıkış ayına ait bordro kaydı bulunamamıştır! \n\rBu aya ait hesaplama yapılacaktır. \n\r"
                   "Kümüle vergi matrahını kontrol ediniz! ");
inline const QString kNoticeNoPreviousMonthRow =
    QStringLiteral("Çıkış ayından öncesine ait bordro kaydı bulunamamıştır! \n\r"
                   "Bu aya ait hesaplama yaptıktan sonra hesaplama yapınız! ");

struct NoticeInput {
    QDate entry;            // giris_tarihi
    QDate end;              // cikis_tarihi, else the document date
    double gross = 0;       // aldigi_ucret_brut
    QString exemption;      // bosnot3: "E" frees the income tax, "D" both taxes
    double missingDays = 0; // may hold a fraction; the start moves by whole days
};

struct NoticeResult {
    QDate start;            // entry moved on by the whole missing days
    NoticePeriod period;
    double amount = 0;      // notice pay to the kuruş
    double cumulativeBase = 0; // the year's income-tax base before the notice pay
    double incomeTax = 0;
    double stampTax = 0;
    double net = 0;
};

// The year's cumulative income-tax base before the notice pay: the exit month's when it is
// above 0; otherwise an estimate of the exit month's wage up to the end day (less the
// employee's SGK and unemployment premiums on the base held within the floor and the ceiling)
// on top of the month before.
double cumulativeBaseBefore(const NoticeInput& in, const CumulativeBases& bases, const PayrollParams& p);

// Notice pay: the daily gross for each day of the notice period, taxed as income of the exit
// month on top of the cumulative base through the wage tariff, and stamp tax.
NoticeResult computeNotice(const NoticeInput& in, const CumulativeBases& bases, const PayrollParams& p);

// The service line of the form: "y Yıl m Ay d Gün " and the missing days when there are any.
QString noticeServiceText(const NoticeResult& r, double missingDays);

} // namespace velmora::documents

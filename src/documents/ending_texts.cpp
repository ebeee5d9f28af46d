/*
 * Composes the Turkish wording of the release, notice, dismissal and resignation papers. Some
 * functions return finished text with names and dates already inserted; the dismissal and
 * resignation ones return text with bracketed field expressions that stay unresolved here, for the
 * report template to fill. The date lines may be either, depending on the print options. Where a
 * person has no exit day, the letters carry a dotted blank instead. The functions share no state
 * and can be called in any order.
 */
#include "documents/ending_texts.h"

#include "common/service_period.h"
#include "documents/ending_format.h"

namespace velmora::documents {

QString releaseWorkingPeriod(const QDate& entry, const QDate& end)
{
    // Counted as every other service of the program: full years, full months, then the days
    // after the last full month (fewer than a month).
    const ServicePeriod p = servicePeriod(entry, end);
    // Missing or reversed dates are judged by servicePeriod; this function only turns its verdict
    // into an empty text.
    if (!p.valid)
        return {};
    return QStringLiteral("%1 Yıl %2 Ay %3 Gün ").arg(p.years).arg(p.months).arg(p.daysAfterMonths);
}

// endText goes in exactly as given, so the caller formats the end day, while the entry day is
// formatted here and is empty when invalid. The company name appears twice, each time followed by
// a fixed Turkish case ending that belongs to the sentence.
QString releaseStatement(const QDate& entry, const QString& companyName, const QString& endText)
{
    return QStringLiteral("        ") + endingDate(entry) + QStringLiteral(" tarihinden bu güne kadar çalıştığım ") +
           companyName + QStringLiteral("' den ayrılış tarihim olan ") + endText +
           QStringLiteral(" tarihine kadar geçen çalışma sürem boyunca "
                          "bütün ücretimi ve primlerimi tamamen almış bulunduğumu, bundan başka ayrıca "
                          "hafta tatili ve genel tatil günlerinde, kanunen ödenmesi gereken ücretlerimle, "
                          "yapmış olduğum fazla mesailer karşılığı ücretlerimi, yıllık ücretli izinlerimi "
                          "ve ayrılış sırasında yıllık ücretli izine karşılık olan ücretimi ve benzeri "
                          "bilcümle alacaklarımı, İhbar ve Kıdem Tazminatımı tamamen almış olduğumu beyan "
                          "ve kabul ederim. Böylece adı geçen Şirketten her türlü alacağımı eksiksiz almış "
                          "bulunduğumu ve ücret, prim, fazla mesai ücreti, yolluk, İhbar ve Kıdem Tazminatı "
                          "gibi veya bunların hizmet akdinden, Toplu İş Sözleşmesinden veya kanuni haklarımdan "
                          "dolayı hiç bir şekilde ve surette alacağım kalmadığını ve bir hak talebinde bulunmayacağımı ikrarla ") +
           companyName + QStringLiteral("'ni tekmil alacaklarımdan tam bir şekilde ibra eylerim.");
}

// Builds three parts separated by blank lines: the salutation with the termination sentence, the
// legal notice paragraph, and the notification date. The pieces are joined with + rather than
// arg(), so a percent sign in a person's or company's name is printed as it is.
QString noticeLetterText(const QString& name, const QString& surname, const QDate& entry, const QString& companyName,
                         const QDate& exit, int noticeDays, const QDate& documentDate)
{
    // A line break of the letter is a line feed followed by a carriage return.
    const QString twoBreaks = QStringLiteral("\n\r\n\r");
    // The same count is printed twice, once as the person's notice entitlement and once as the
    // period to be used.
    const QString days = QString::number(noticeDays);
    QString t = QStringLiteral("Sayın, ") + name + QStringLiteral(" ") + surname + twoBreaks + endingDate(entry) +
                QStringLiteral(" tarihinden bu yana çalışmakta olduğunuz ") + companyName;
    // An invalid exit date is the sign for "no exit day yet"; the dots then leave room to write
    // the date by hand.
    if (exit.isValid())
        t += QStringLiteral(" ünvanlı işyerimiz ile olan iş akdiniz ") + endingDate(exit) +
             QStringLiteral(" tarihi itibariyle feshedilmiştir.");
    else
        t += QStringLiteral(" ünvanlı işyerimiz ile olan iş akdiniz .../.../...... tarihi itibariyle feshedilmiştir.");
    t += twoBreaks + QStringLiteral("4857 sayılı İş Kanununun 17 maddesi gereğince ") + days +
         QStringLiteral(" günlük ihbar süreniz olduğu tesbit edilmiştir. Bu yazımızın tarafınıza tebliğinden itibaren ") + days +
         QStringLiteral(" günlük sürenizi kullanmanızı ve bu süre içerisinde,"
                        " yine aynı kanunun 27 nci maddesi gereğince günlük iki saat ücretli iş arama izniniz olduğunu bilmenizi ve ihbar sürenizin"
                        " sonunda firmamızla ilişiğiniz kesileceğinden kıdem tazminatınız ile diğer kanuni alacaklarınızın ödenmesi için firmamıza "
                        "müracaatınızı ricaen tebliğ ederiz.");
    // This letter takes the document date itself, with no [DATE] variant; an invalid date leaves
    // just the label.
    t += twoBreaks + QStringLiteral("TEBLİĞ TARİHİ: ") + endingDate(documentDate);
    return t;
}

// The brackets and quotes are part of the expression and must reach the template intact, with
// dataset and field names matching those it knows. The person's fields come from ffTable1, the
// company name from girisF.ffTable1. Only the presence of an exit day is passed in, since the
// template supplies its value.
QString dismissalExpression(bool hasExit)
{
    const QString day = hasExit ? QStringLiteral("[ffTable1.\"cikis_tarihi\"]") : QStringLiteral(".../.../......");
    return QStringLiteral("[ffTable1.\"giris_tarihi\"] tarihinden bu yana çalışmakta olduğunuz [girisF.ffTable1.\"firmaadi\"] "
                          "ünvanlı işyerimiz ile olan iş akdiniz ") +
           day + QStringLiteral(" tarihi itibariyle feshedilmiştir.");
}

// Follows the same scheme as dismissalExpression, but in the employee's voice and without the
// company's name; the name, identity number and entry day are all left to the template.
QString resignationExpression(bool hasExit)
{
    const QString day = hasExit ? QStringLiteral("[ffTable1.\"cikis_tarihi\"]") : QStringLiteral(".../.../......");
    return QStringLiteral("Ben [ffTable1.\"adi\"] [ffTable1.\"soyadi\"] (TC:[ffTable1.\"tckimlik\"]), [ffTable1.\"giris_tarihi\"]  "
                          "tarihinde çalışmaya başladığım işyerinizden ") +
           day + QStringLiteral(" tarihi itibarı ile iş aktini tek taraflı olarak feshettiğimi ve gereğinin yapılmasını "
                                "bilgilerinize arz ederim.");
}

QString noticeDateExpression(const QDate& documentDate, bool printDocumentDate)
{
    // With 31.10.2024 this gives "TEBLİĞ TARİHİ:31.10.2024" when the document date is printed,
    // otherwise "TEBLİĞ TARİHİ:[DATE]", which the report resolves when it prints.
    return QStringLiteral("TEBLİĞ TARİHİ:") + (printDocumentDate ? endingDate(documentDate) : QStringLiteral("[DATE]"));
}

QString letterDateExpression(const QDate& documentDate, bool printDocumentDate, bool printNoDate)
{
    // Tested first because it overrides the other option: with both flags set the line stays
    // empty.
    if (printNoDate)
        return {};
    return printDocumentDate ? endingDate(documentDate) : QStringLiteral("[DATE]");
}

} // namespace velmora::documents

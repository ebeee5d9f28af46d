/*
 * Builds the ending documents numbered 6, 7, 8, 12, 13, 20, 22 and 34 from one shared person and
 * payroll row, and takes each through prepare and PDF export. The fixture supplies the database,
 * the input, the queued answers and a folder. The checks cover warnings, page count and file size,
 * so the wording and the figures printed on the pages are not compared.
 */
#include "ending_fixture.h"

#include <QFileInfo>

using namespace velmora;
using namespace velmora::documents;

namespace {
QString er(const char* s) { return QString::fromUtf8(s); }
} // namespace

// Every ending document prepares without an unknown field and writes a PDF. With
// VELMORA_KEEP_PDF set, the files stay in that folder to be looked at.
TEST(ErForms, RenderToPdf)
{
    test::EndingFile f;
    // The figures fit together: leaving on 31 January 2025 with 60,000 gross agrees with the
    // 202501 payroll row added below, where 60,000 less 15,000 of deductions leaves 45,000 net.
    const Row person = f.addPerson(er("P1"), {{er("giris_tarihi"), QDate(2016, 7, 1)},
                                              {er("cikis_tarihi"), QDate(2025, 1, 31)},
                                              {er("aldigi_ucret_brut"), 60000.0},
                                              {er("aldigi_ikramiye_say"), 2},
                                              {er("kizlik_soyadi"), er("Demir")},
                                              {er("baba_adi"), er("Mehmet")},
                                              {er("anne_adi"), er("Fatma")},
                                              {er("dogum_yeri"), er("Konya")},
                                              {er("dogum_tarihi"), QDate(1990, 4, 12)},
                                              {er("calistigi_bolum"), er("Satış")},
                                              {er("sskno"), er("1234567890123")},
                                              {er("adres_genel"), er("Gül Sok. 3")},
                                              {er("adres_ilce"), er("Kartal")},
                                              {er("adres_il"), er("İstanbul")},
                                              {er("istencikisnedeni"), er("04")},
                                              {er("odenen_kidem_tazminati"), 400725.41},
                                              {er("kidem_tazminati_dv"), 3041.51},
                                              {er("odenen_ihbar_tutari"), 112000.0},
                                              {er("ihbar_tazminati_gv"), 44300.0},
                                              {er("ihbar_tazminati_dv"), 850.08}});
    f.addPayroll(er("P1"), er("202501"), {{er("brut_hakedis"), 60000.0}, {er("kesinti_toplami"), 15000.0},
                                          {er("net_hakedis"), 45000.0}, {er("gv_matrahi"), 51000.0}});
    auto in = f.input(person, QDate(2025, 2, 3));
    in.settings.mealAmount = 150;
    in.settings.mealDays = 22;
    in.exitReasonText = er("04 - İşveren tarafından haklı sebep bildirilmeden fesih");
    const QString keep = qEnvironmentVariable("VELMORA_KEEP_PDF");
    for (int item : {6, 7, 8, 12, 13, 20, 22, 34}) {
        // Two No answers are queued ahead of each item, so a question asked while its report is
        // built finds a reply waiting.
        f.prompts->queueAnswer(Answer::No);
        f.prompts->queueAnswer(Answer::No);
        const auto r = endingItem(item)(in);
        // A missing report ends the whole test here, because the lines below dereference it. The
        // later checks let the loop go on to the next item.
        ASSERT_TRUE(r.report) << item;
        const auto doc = r.report->prepare();
        EXPECT_TRUE(doc.warnings.isEmpty()) << item << ": " << doc.warnings.join(er("; ")).toStdString();
        EXPECT_EQ(doc.pages.size(), 1u) << item;
        // The item number keeps the files apart, as in item6.pdf and item7.pdf. It is filled in
        // before the folder is put in front, so a percent sign in the folder name stays as it is.
        const QString path = (keep.isEmpty() ? f.dir.path() : keep) + er("/item%1.pdf").arg(item);
        EXPECT_TRUE(r.report->exportPdf(path)) << item;
        EXPECT_GT(QFileInfo(path).size(), 1000) << item;
        f.prompts->clear();
    }
}

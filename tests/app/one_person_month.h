#pragma once
// The program on company "A" in a month, with persons on cards the test gives, for the walks over
// one person's sheet row and its pay: the sheet opened and built as a clerk does it, saved, and the
// month computed by "BORDRO HESAPLA"; every question answered Yes unless a test says otherwise.
#include "attendance/TaylikpunajF.h"
#include "attendance/sheet_store.h"
#include "common/connections.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "personnel/pers_schema.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "attendance/TpuantajmanF.h"

#include "assembled_program.h"
#include "grid_clicks.h"
#include "monthly_sheet.h"
#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {

class OnePersonMonth : public ProgramWalk {
protected:
    // The program on "A" in `m`; persons P001 (Ali) and, with `persons` 2, P002 (Ayşe), each on a
    // card of `values` over the card every person shares.
    void startWithCard(const Row& values, const WorkingPeriod& m, int persons = 1)
    {
        month = m;
        startWalk({QStringLiteral("A")});
        ASSERT_FALSE(HasFatalFailure());
        logInto(QStringLiteral("A"), m.year());
        ASSERT_TRUE(shell::Login::changeMonth(m));
        for (int k = 1; k <= persons; ++k) {
            Row card{{QStringLiteral("pkod"), QStringLiteral("P00%1").arg(k)}, {QStringLiteral("perno"), k},
                     {QStringLiteral("adi"), k == 1 ? QStringLiteral("Ali") : QStringLiteral("Ayşe")},
                     {QStringLiteral("soyadi"), QStringLiteral("Yılmaz")},
                     {QStringLiteral("tckimlik"), QStringLiteral("1000000014%1").arg(k == 1 ? 6 : k)},
                     {QStringLiteral("giris_tarihi"), QDate(2020, 3, 2)}, {QStringLiteral("emekli"), QStringLiteral("H")},
                     {QStringLiteral("izinlioldugugun"), QStringLiteral("Pazar")},
                     {QStringLiteral("SSKbelgeturu"), QStringLiteral("01")}, {QStringLiteral("SSKkanunno"), QStringLiteral("05510")},
                     {QStringLiteral("isyeri"), QStringLiteral("Merkez")}};
            const QVariantMap given = values.toMap();
            for (auto it = given.cbegin(); it != given.cend(); ++it)
                card.set(it.key(), it.value());
            RowStore(db(), pers::table).insert(card);
        }
    }
    static QSqlDatabase db() { return connections().db(Conn::Company); }
    static void setCard(const Row& values) { RowStore(db(), pers::table).updateWhere(Where(QStringLiteral("pkod"), u"P001"_qs), values); }
    void answerAll()
    {
        prompts->clear();
        for (int k = 0; k < 12; ++k)
            prompts->queueAnswer(Answer::Yes);
    }
    QString told() { return prompts->texts().join(u" / "_qs); }
    // The sheet opened from its task bar item and built ("Puantaj" fetched).
    attendance::TaylikpunajF* openAndBuild()
    {
        attendance::TaylikpunajF* sheet = openMonthlySheet(*prompts);
        if (!sheet || !chooseSheetSource(sheet, "Puantaj"))
            return nullptr;
        answerAll();
        pressNamedButton(sheet, "verialButton");
        return sheet;
    }
    // "Sakla", every question answered Yes; fails unless it said the sheet was saved.
    void save(attendance::TaylikpunajF* sheet)
    {
        answerAll();
        pressNamedButton(sheet, "sakla");
        ASSERT_TRUE(told().contains(attendance::kMsgSheetSaved)) << told().toStdString();
    }
    // The saved figures of a row that follow its wage: a save names their change by the person's
    // wage line ("brüt 45.000,00 yerine ..."), not by their captions.
    static const QStringList& wageFollowingColumns()
    {
        static const QStringList wage{u"gucret"_qs,       u"saatucreti"_qs,      u"normal_ucret"_qs,
                                      u"toplam_ucret"_qs, u"ucret_bruttenmi"_qs, u"ucret_kaynagi"_qs,
                                      u"kart_ucreti"_qs,  u"kart_ucret_turu"_qs, u"kaynak_gunleri"_qs};
        return wage;
    }
    // The correction window of the person's row, opened by a double click on it as a clerk does;
    // nullptr when it did not open.
    attendance::TpuantajmanF* correctionOf(attendance::TaylikpunajF* sheet, const char* code)
    {
        answerAll();
        const int row = sheet->grid().findRow(QString::fromLatin1(code));
        EXPECT_GE(row, 0) << code << " has no row";
        if (row < 0)
            return nullptr;
        doubleClickCell(sheet->view(), row, attendance::col::Prim);
        attendance::TpuantajmanF* w = sheet->correctionWindow();
        EXPECT_TRUE(w && w->isVisible()) << code << "'s correction did not open";
        return w && w->isVisible() ? w : nullptr;
    }
    // P001's missing days (reason 01 where there are any) set in the correction window of the
    // saved sheet: SAKLA, then KAPAT.
    void correctMissingDays(attendance::TaylikpunajF* sheet, const QByteArray& typed)
    {
        save(sheet);
        if (::testing::Test::HasFatalFailure())
            return;
        attendance::TpuantajmanF* w = correctionOf(sheet, "P001");
        ASSERT_TRUE(w);
        typeIntoCorrectionBox(w, "ucretsizizin", typed.constData());
        if (typed.toInt() > 0)
            typeIntoCorrectionBox(w, "eksikgunnedeni", "01");
        pressNamedButton(w, "sakla");
        pressNamedButton(w, "JvXPButton1");
    }
    // The sheet's bulk entry of missing days for every person: the count typed, "Eksik Gün Gir".
    void bulkMissingDays(attendance::TaylikpunajF* sheet, const QByteArray& typed)
    {
        auto* box = sheet->findChild<QLineEdit*>(QStringLiteral("JvDotNetEdit3"));
        ASSERT_TRUE(box);
        makeActive(box);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(typed));
        answerAll();
        pressNamedButton(sheet, "eksikgunButton");
    }
    std::optional<attendance::SheetRow> stored() const { return attendance::SheetStore(db()).person(month, u"P001"_qs); }
    // "BORDRO HESAPLA" in the payroll window, every question answered Yes; P001's payroll row.
    Row computedRow()
    {
        answerAll();
        EXPECT_EQ(shell::Hooks::run(shell::hook::PayrollRun), 1);
        QWidget* payroll = shell::WindowRegistry::existing(QStringLiteral("BordroFor"));
        EXPECT_NE(payroll, nullptr);
        if (!payroll)
            return Row{};
        answerAll();
        pressNamedButton(payroll, "yukle");
        return RowStore(db(), QStringLiteral("bordro"))
            .first(Where(QStringLiteral("bordro_ay"), month.text()).and_(QStringLiteral("personel_kodu"), u"P001"_qs))
            .value_or(Row{});
    }
    WorkingPeriod month;
};

} // namespace velmora::test

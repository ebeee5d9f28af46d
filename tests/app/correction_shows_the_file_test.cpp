// The correction window shows what the file then holds: typed work of the grid is never dropped
// by the correction of its row, and whatever is typed into the window's boxes, in any order,
// every box shows what SAKLA or KAPAT then stores.
#include "attendance/TaylikpunajF.h"
#include "attendance/TpuantajmanF.h"
#include "attendance/sheet_grid.h"
#include "attendance/sheet_store.h"
#include "common/amount_text.h"
#include "common/connections.h"
#include "common/prompter.h"
#include "common/row_fields.h"
#include "shell/login.h"

#include "assembled_program.h"
#include "company_with_data.h"
#include "grid_clicks.h"
#include "monthly_sheet.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

namespace col = attendance::col;

// February 2024 (29 days, counted as 30 by the sheet) of the company full of data, its sheet
// built and saved.
class CorrectionShowsTheFile : public ProgramWalk {
protected:
    void SetUp() override
    {
        startWalk({QStringLiteral("A")});
        logInto(QStringLiteral("A"));
        fillCompanyWithData(*prompts);
        if (HasFatalFailure())
            return;
        shell::Login::changeMonth(month);
        sheet = openMonthlySheet(*prompts);
        ASSERT_TRUE(sheet);
        if (!sheet->isActiveWindow())
            QApplication::setActiveWindow(sheet);
        saveSheet();
    }
    void answerAll(Answer a)
    {
        prompts->clear();
        for (int k = 0; k < 12; ++k)
            prompts->queueAnswer(a);
    }
    QString told() { return prompts->texts().join(u" / "_qs); }
    void saveSheet()
    {
        answerAll(Answer::Yes);
        pressNamedButton(sheet, "sakla");
        EXPECT_TRUE(told().contains(QString(attendance::kMsgSheetSaved))) << told().toStdString();
    }
    attendance::SheetRow file(const char* pkod) const
    {
        const auto r = attendance::SheetStore(connections().db(Conn::Company)).person(month, QString::fromLatin1(pkod));
        EXPECT_TRUE(r) << pkod;
        return r.value_or(attendance::SheetRow{});
    }
    // A double click on the person's row, every question answered `a`; the window when shown.
    attendance::TpuantajmanF* doubleClick(const char* pkod, Answer a)
    {
        const int row = sheet->grid().findRow(QString::fromLatin1(pkod));
        EXPECT_GE(row, 0) << pkod;
        if (row < 0)
            return nullptr;
        answerAll(a);
        doubleClickCell(sheet->view(), row, col::Prim);
        attendance::TpuantajmanF* w = sheet->correctionWindow();
        return w && w->isVisible() ? w : nullptr;
    }
    // Keys into a box of the window, clicked first; `leave`: Tab after them.
    static void typeIntoBox(QWidget* window, const QString& field, const QString& keys, bool leave)
    {
        auto* box = window->findChild<QLineEdit*>(field);
        ASSERT_TRUE(box) << field.toStdString();
        makeActive(box);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, keys);
        if (leave)
            QTest::keyClick(box, Qt::Key_Tab);
    }
    // The text of every box of the window, found by walking it.
    static QHash<QString, QString> boxTexts(QWidget* window)
    {
        QHash<QString, QString> out;
        for (QLineEdit* box : window->findChildren<QLineEdit*>())
            if (!box->objectName().isEmpty())
                out.insert(box->objectName(), box->text());
        return out;
    }
    // Every box that does not read as the file's row: "normal_gun shows 21, file 23".
    static QStringList boxesOtherThan(const QHash<QString, QString>& boxes, const attendance::SheetRow& stored)
    {
        const Row values = toRow(stored, attendance::sheetFields());
        QStringList out;
        for (auto it = boxes.cbegin(); it != boxes.cend(); ++it) {
            const QString& field = it.key();
            if (!values.names().contains(field))
                continue;
            const QVariant v = values.value(field);
            const bool same = v.typeId() == QMetaType::QString
                ? it.value() == v.toString()
                : std::llround(moneyOf(it.value()).value_or(NAN) * 100000) == std::llround(v.toDouble() * 100000);
            if (!same)
                out << field + QStringLiteral(" shows ") + it.value() + QStringLiteral(", file ") + v.toString();
        }
        out.sort();
        return out;
    }

    const WorkingPeriod month{2024, 2};
    attendance::TaylikpunajF* sheet = nullptr;
};

// Paid leave typed into a row's grid cell, then its correction opened before "Sakla": the typed
// leave is saved (Evet) before the window shows the row, or stays in the grid (Hayır); a change
// in the window and KAPAT, then "Sakla", leave the leave stored, and the last save writes nothing
// and refuses nothing.
TEST_F(CorrectionShowsTheFile, TypedWorkOfTheGridIsNeverDroppedByTheCorrectionOfItsRow)
{
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        const char* pkod = answer == Answer::Yes ? "P002" : "P003";
        SCOPED_TRACE(pkod);
        typeIntoSheetRow(sheet, pkod, col::UcretliIzin, "3");
        attendance::TpuantajmanF* w = doubleClick(pkod, answer);
        EXPECT_TRUE(told().contains(QString::fromUtf8(attendance::kMsgCorrectionOfTypedRow).mid(3, 40)))
            << "nothing asked; told: " << told().toStdString();
        if (w) {
            // Whatever the window shows of the row is what the file holds.
            EXPECT_EQ(boxesOtherThan(boxTexts(w), file(pkod)).join(u", "_qs).toStdString(), std::string());
            EXPECT_EQ(w->edit(QStringLiteral("ucizinli"))->text(), QStringLiteral("3"));
            typeIntoBox(w, QStringLiteral("ikramiye"), QStringLiteral("500"), true);
            answerAll(Answer::Yes);
            pressNamedButton(w, "JvXPButton1");
            EXPECT_EQ(file(pkod).ikramiye, 500);
        }
        const int row = sheet->grid().findRow(QString::fromLatin1(pkod));
        EXPECT_EQ(sheet->grid().number(row, col::UcretliIzin), 3) << "the grid's typed leave is gone";
        saveSheet();
        EXPECT_EQ(file(pkod).ucizinli, 3) << told().toStdString();
        const attendance::SheetRow saved = file(pkod);
        EXPECT_EQ(saved.normal_gun + saved.tatil_gun + saved.ntoplam + saved.htoplam + saved.ucizinli, saved.toplam_gun);
        // Nothing is left to write.
        const Row before = toRow(saved, attendance::savedFields());
        saveSheet();
        EXPECT_EQ(toRow(file(pkod), attendance::savedFields()).toMap(), before.toMap()) << told().toStdString();
    }
}

// One order of typing the correction window's boxes (box, keys; "=" types what the file holds).
struct TypedOrder {
    const char* name;
    std::vector<std::pair<const char*, const char*>> typed;
};

const TypedOrder kOrders[] = {
    {"holidays_missing_then_general_as_stored",
     {{"tatil_gun", "4"}, {"ntoplam", "1"}, {"htoplam", "0"}, {"ucretsizizin", "2"}, {"gun", "="}}},
    {"general_as_stored_first", {{"gun", "="}, {"tatil_gun", "4"}, {"ucretsizizin", "2"}}},
    {"missing_then_rest", {{"ucretsizizin", "2"}, {"tatil_gun", "4"}}},
    {"rest_typed_twice", {{"tatil_gun", "4"}, {"ntoplam", "1"}, {"tatil_gun", "6"}}},
    {"paid_days_typed", {{"toplam_gun", "26"}}},
    {"paid_leave_and_missing", {{"tatil_gun", "4"}, {"ucizinli", "1"}, {"ucretsizizin", "2"}}},
    {"general_changed_then_rest", {{"gun", "20"}, {"tatil_gun", "2"}}},
    {"rest_then_general_changed", {{"tatil_gun", "2"}, {"ucretsizizin", "1"}, {"gun", "25"}}},
    {"daily_wage_then_days", {{"gucret", "1700"}, {"tatil_gun", "4"}, {"ucretsizizin", "2"}}},
    {"days_then_wage_of_the_days", {{"ucretsizizin", "3"}, {"normal_ucret", "40000"}}},
};

enum class Ending { Tab, Sakla, Kapat };

class CorrectionBoxesWalk : public CorrectionShowsTheFile,
                            public ::testing::WithParamInterface<std::tuple<TypedOrder, Ending>> {};

// Typed box by box (each left by Tab), the last one left by Tab, by SAKLA or by KAPAT: every box
// shows what the file holds after SAKLA (after the Tab) or after the button. The rows the walk
// corrected are the sheet's as the file holds them.
TEST_P(CorrectionBoxesWalk, EveryBoxShowsWhatTheFileThenHolds)
{
    const auto& [order, ending] = GetParam();
    const char* pkod = "P002";
    attendance::TpuantajmanF* w = doubleClick(pkod, Answer::Yes);
    ASSERT_TRUE(w);
    const attendance::SheetRow was = file(pkod);
    answerAll(Answer::Yes);
    for (size_t i = 0; i < order.typed.size(); ++i) {
        const auto& [field, keys] = order.typed[i];
        const QString typed = QString::fromLatin1(keys) == u"="_qs ? QString::number(was.gun) : QString::fromLatin1(keys);
        typeIntoBox(w, QString::fromLatin1(field), typed, i + 1 < order.typed.size() || ending == Ending::Tab);
    }
    const QHash<QString, QString> shown = boxTexts(w);
    if (ending == Ending::Tab) {
        // What the boxes show now is what SAKLA then stores.
        pressNamedButton(w, "sakla");
        EXPECT_EQ(boxesOtherThan(shown, file(pkod)).join(u", "_qs).toStdString(), std::string())
            << "shown before SAKLA; told: " << told().toStdString();
    } else {
        pressNamedButton(w, ending == Ending::Sakla ? "sakla" : "JvXPButton1");
        EXPECT_EQ(boxesOtherThan(boxTexts(w), file(pkod)).join(u", "_qs).toStdString(), std::string())
            << "told: " << told().toStdString();
    }
    // A refusal writes nothing; what was written is counted whole.
    const attendance::SheetRow now = file(pkod);
    EXPECT_EQ(now.normal_gun + now.tatil_gun + now.ntoplam + now.htoplam + now.ucizinli, now.toplam_gun);
}

std::string orderName(const ::testing::TestParamInfo<std::tuple<TypedOrder, Ending>>& info)
{
    static const char* endings[] = {"Tab", "SAKLA", "KAPAT"};
    return std::string(std::get<0>(info.param).name) + "_" + endings[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Orders, CorrectionBoxesWalk,
                         ::testing::Combine(::testing::ValuesIn(kOrders), ::testing::Values(Ending::Tab, Ending::Sakla, Ending::Kapat)),
                         orderName);

} // namespace
} // namespace velmora::test

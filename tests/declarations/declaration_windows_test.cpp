/*
 * Drives the declaration window and the code list window beside it as a user would, through
 * buttons, keys, grid cells and the leaving of edits. Typed text passes from the widgets into the
 * window's Declaration, and from there into work files, XML or list files. The company and month
 * come from the shared session, so the fixture logs in before it creates a window and resets the
 * session afterwards. Messages go to the scripted prompter, where the tests read them, and save
 * paths come from a callback instead of a dialog. Later tests cover the window registry and two
 * copies saving the same month.
 */
#include "common/amount_text.h"
#include "common/edited_record.h"
#include "common/file_io.h"
#include "common/session.h"
#include "declarations/TMuhtasarF.h"
#include "declarations/TMuhtasarKodlarF.h"
#include "declarations/amounts.h"
#include "declarations/checks.h"
#include "declarations/declaration_xml.h"
#include "declarations/editing.h"
#include "declarations/work_files.h"

#include "declarations_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::declarations;
using GridId = TMuhtasarF::GridId;

namespace {

// Gives each test a logged-in session for March 2024, a code list window and a declaration window
// joined to it. Both windows are made anew for each test, so no text or selection carries over.
class DeclarationWindows : public velmora::test::DeclarationTest {
protected:
    void SetUp() override
    {
        DeclarationTest::SetUp();
        // The session is shared by the whole process, so it is cleared before the login and again
        // in TearDown. Login and month come before the windows are made, so they find a company
        // and a month in place.
        session().resetForTests();
        session().beginLogin(CompanyInfo{u"F1"_qs, u"Deneme A.Ş."_qs, {}, false}, u"1"_qs, 2024);
        session().setPeriod(WorkingPeriod(2024, 3));
        codes = std::make_unique<TMuhtasarKodlarF>();
        codes->VergiDaireTurKodlariAC();
        window = std::make_unique<TMuhtasarF>(codes.get());
        // An empty list of workplaces keeps the grids free of records that the test did not enter.
        window->workplaceSource = [] { return QList<QVariantMap>{}; };
        // Stands in for the save dialog. It notes the proposed name and filter, then answers with
        // that name inside the temporary folder. An empty proposals list later proves that no path
        // was asked for.
        window->chooseSavePath = [this](const QString&, const QString& proposed, const QString& filter, const QString&) {
            proposals << proposed + u'|' + filter;
            return out.filePath(proposed);
        };
    }
    void TearDown() override
    {
        // The declaration window was built on a plain pointer to the code list window, so it has
        // to go first.
        window.reset();
        codes.reset();
        session().resetForTests();
        DeclarationTest::TearDown();
    }
    QLineEdit* edit(const char* name) { return window->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QPushButton* button(const char* name) { return window->findChild<QPushButton*>(QString::fromLatin1(name)); }
    void fillClean()
    {
        // The reference is to the window's own declaration, so the assignment replaces what the
        // window holds. The widgets follow only with showDeclaration(), and leaving that out would
        // keep the old text on screen.
        Declaration& d = window->declaration();
        d = velmora::test::cleanDeclaration();
        window->showDeclaration();
    }
    static void grab(QWidget* w, const char* name)
    {
        // Pictures are saved only when the environment variable names a folder; in an ordinary run
        // this does nothing.
        if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR"))
            w->grab().save(qEnvironmentVariable("VELMORA_GRAB_DIR") + u'/' + QString::fromLatin1(name) + u".png"_qs);
    }
    QTemporaryDir out;
    QStringList proposals;
    std::unique_ptr<TMuhtasarKodlarF> codes;
    std::unique_ptr<TMuhtasarF> window;
};

// Each of the five grids' bindings goes with the window: nothing is left behind per opening.
TEST_F(DeclarationWindows, ClosingTheWindowLeavesNothingBehind)
{
    int gone = 0;
    // The objects are looked up by the name "binding", one for each grid. The count is asserted
    // first, so that a lookup finding nothing cannot pass as nothing left behind.
    const QList<QObject*> bindings = window->findChildren<QObject*>(u"binding"_qs);
    ASSERT_EQ(bindings.size(), 5);
    for (QObject* b : bindings)
        QObject::connect(b, &QObject::destroyed, [&gone] { ++gone; });
    // The window is destroyed here to make the signals fire. TearDown resets the same pointer
    // again, which does nothing once it is empty.
    window.reset();
    EXPECT_EQ(gone, 5);
}

TEST_F(DeclarationWindows, OpenWithTheirComponents)
{
    window->show();
    for (const char* name : {"saklaBut", "acButton", "kontrolButton", "kapatButton", "EBYNAktarButton",
                             "PaketHazirlaButton", "bosaltButton", "vergiyeaktarButton", "EBYNodemelerButton",
                             "BasliklarGuncelleBut", "vergibosaltButton", "EBYNvergiyetabiButton", "vergitoplamButton",
                             "sgkbosaltButton", "EBYNSGKButton", "VergiBildirimBosaltButton", "VergiBildirimiGetirButton",
                             "calisanButton", "isyeriverialButton", "IsyeriSGKliButton", "vergidairebulButton"})
        EXPECT_NE(button(name), nullptr) << name;
    for (const char* name : {"odemelerGrid", "vergiyetabiGrid", "SGKGrid", "VergiBildirimiGrid", "IsyeriBilgileriGrid"})
        EXPECT_NE(window->findChild<QTableWidget*>(QString::fromLatin1(name)), nullptr) << name;
    // Record 1 sits in row 2, so 22 rows leave room for 20 payments below the first two rows.
    EXPECT_EQ(window->grid(GridId::Payments)->rowCount(), 22);
    EXPECT_EQ(window->grid(GridId::Sgk)->columnCount(), 37);
    EXPECT_EQ(window->grid(GridId::Payments)->item(2, 0)->text(), u"1"_qs);
    EXPECT_EQ(window->grid(GridId::TaxNotice)->item(7, 0)->text(), u"3.Ay-Diğer Ücretli"_qs);
    EXPECT_TRUE(window->findChild<QCheckBox*>(u"SGKVarCheck"_qs)->isChecked());
    // The version box opens for typing only once the "diger" radio button is chosen.
    EXPECT_FALSE(edit("ebynversEdit")->isEnabled());
    window->findChild<QRadioButton*>(u"ebyndigerRadio"_qs)->setChecked(true);
    EXPECT_TRUE(edit("ebynversEdit")->isEnabled());
    grab(window.get(), "muhtasar");
    for (int tab : {1, 3, 4}) {
        window->findChild<QTabWidget*>(u"PageControl1"_qs)->setCurrentIndex(tab);
        grab(window.get(), QStringLiteral("muhtasar_tab%1").arg(tab).toLatin1().constData());
    }
    codes->showPage(CodeTable::TaxOffices);
    EXPECT_EQ(codes->windowTitle(), u"Velmora - Muhtasar Vergi Daireleri"_qs);
    grab(codes.get(), "muhtasar_kodlar");
    codes->hide();
    // showPage puts the name of the list in the title, and hiding the window brings the general
    // title back.
    EXPECT_EQ(codes->windowTitle(), u"Velmora - Muhtasar Kodları"_qs);
    EXPECT_TRUE(prompts->records().empty());
}

TEST_F(DeclarationWindows, LeavingEditsShowsTheirMessages)
{
    QLineEdit* phone = edit("VS_telefonEdit");
    // Leaving an empty telephone box is accepted without a message. The short number below is
    // refused, but its text stays so that it can be corrected.
    window->leaveEdit(phone);
    EXPECT_TRUE(prompts->records().empty());
    phone->setText(u"0216123456"_qs);
    window->leaveEdit(phone);
    EXPECT_EQ(phone->text(), u"0216123456"_qs) << "a number that cannot be read stays as typed";
    EXPECT_EQ(prompts->lastText(), kMsgTelefonEdit);
    // Typed as it is written: area code and number, every digit kept.
    prompts->clear();
    phone->clear();
    // Real key presses go through whatever the box does while typing, which setText would bypass.
    // Brackets, blanks and the leading zero are gone after leaving: (0212) 555 12 34 becomes
    // 2125551234.
    QTest::keyClicks(phone, u"(0212) 555 12 34"_qs);
    window->leaveEdit(phone);
    EXPECT_EQ(phone->text(), u"2125551234"_qs);
    EXPECT_TRUE(prompts->records().empty());
    // The first three digits are the area code and the remaining seven the number, so the stored
    // text can be split without separators.
    const std::optional<TelephoneParts> parts = telephoneParts(phone->text());
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->area, u"212"_qs);
    EXPECT_EQ(parts->number, u"5551234"_qs);
    QLineEdit* vkn = edit("BD_Vergi_Edit");
    vkn->setText(u"123456789"_qs);
    window->leaveEdit(vkn);
    EXPECT_EQ(prompts->lastText(), kMsgVergiEdit);
    EXPECT_EQ(vkn->text(), u"123456789"_qs);
    QLineEdit* stamp = edit("UCRETDVEdit");
    stamp->setText(u"1.234,50"_qs);
    // The focus event is sent directly, so the test does not depend on the window being active.
    // Entering the box drops the thousands separators and leaving it puts them back.
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(stamp, &focusIn);
    EXPECT_EQ(stamp->text(), u"1234,50"_qs);
    window->leaveEdit(stamp);
    EXPECT_EQ(stamp->text(), u"1.234,50"_qs);
}

TEST_F(DeclarationWindows, GridCellsLeaveAndKeys)
{
    QTableWidget* pay = window->grid(GridId::Payments);
    window->show();
    // The leave rule runs when the current cell changes, so the cell is made current, given its
    // text and then left. Setting the text alone would not complete the date.
    pay->setCurrentCell(2, col::PayDate);
    pay->item(2, col::PayDate)->setText(u"7.3.24"_qs);
    pay->setCurrentCell(2, col::PayDate + 1);
    EXPECT_EQ(pay->item(2, col::PayDate)->text(), u"07.03.2024"_qs);
    // Month 00 cannot be read as a date. On leaving, the cell gets back 07.03.2024 from the step
    // before, the message is shown and the cursor returns to the date column.
    pay->item(2, col::PayDate)->setText(u"07.00.2024"_qs);
    pay->setCurrentCell(2, col::PayDate);
    pay->setCurrentCell(2, col::PayDate + 1);
    EXPECT_EQ(pay->item(2, col::PayDate)->text(), u"07.03.2024"_qs); // the refused date gives back the earlier one
    EXPECT_EQ(pay->currentColumn(), col::PayDate); // the move was cancelled
    EXPECT_TRUE(prompts->lastText().endsWith(kMsgBadDate));

    // Column 14 is the last of the payments, so Enter goes on to the next row. It lands in column
    // 1, because column 0 holds the row number.
    pay->setCurrentCell(3, 14);
    QTest::keyClick(pay, Qt::Key_Return);
    EXPECT_EQ(pay->currentRow(), 4);
    EXPECT_EQ(pay->currentColumn(), 1);
    QTableWidget* tax = window->grid(GridId::Taxable);
    // The taxable grid has no number column, so Enter in its last column, 2, leads to column 0 of
    // the next row.
    tax->setCurrentCell(1, 2);
    QTest::keyClick(tax, Qt::Key_Return);
    EXPECT_EQ(tax->currentRow(), 2);
    EXPECT_EQ(tax->currentColumn(), 0);

    QTableWidget* sgk = window->grid(GridId::Sgk);
    sgk->setCurrentCell(2, col::SgkAccrual);
    prompts->clear();
    // A key the accrual column does not take is refused as it is pressed. Text that arrives in
    // another way, like "AB" below, is cut to its first letter when the cell is left.
    QTest::keyClick(sgk, Qt::Key_X);
    EXPECT_EQ(prompts->lastText(), kMsgAccrualLetter);
    sgk->item(2, col::SgkAccrual)->setText(u"AB"_qs);
    sgk->setCurrentCell(2, col::SgkAccrual + 1);
    EXPECT_EQ(sgk->item(2, col::SgkAccrual)->text(), u"A"_qs);
    // The grid and the declaration are compared separately, because saving and the XML work from
    // the declaration, not from the widgets.
    EXPECT_EQ(window->declaration().sgk.cell(2, col::SgkAccrual), u"A"_qs);

    pay->setCurrentCell(2, col::PayGross);
    pay->item(2, col::PayGross)->setText(u"1234,5"_qs);
    pay->setCurrentCell(2, 1);
    EXPECT_EQ(pay->item(2, col::PayGross)->text(), u"1.234,50"_qs);
}

TEST_F(DeclarationWindows, PickersWriteIntoTheRightCells)
{
    QTableWidget* pay = window->grid(GridId::Payments);
    pay->setCurrentCell(3, col::PayCode);
    // A letter typed in the code cell opens the list of income types instead of entering text. The
    // row picked there is written into that cell.
    QTest::keyClick(pay, Qt::Key_A);
    EXPECT_EQ(codes->currentTable(), CodeTable::IncomeTypes);
    codes->list(CodeTable::IncomeTypes)->setCurrentCell(1, 0);
    codes->pick();
    EXPECT_EQ(pay->item(3, col::PayCode)->text(), u"022"_qs);
    EXPECT_FALSE(codes->isVisible());

    // The full list serves two grids, so the target text decides which one receives the code.
    // "Odemeler" sends it to the current row of the payments, still row 3.
    window->openCodes(CodeTable::IncomeTypesFull, u"Odemeler"_qs);
    codes->list(CodeTable::IncomeTypesFull)->setCurrentCell(0, 0);
    codes->pick();
    EXPECT_EQ(window->declaration().payments.cell(3, col::PayCode), u"011"_qs);
    window->grid(GridId::Taxable)->setCurrentCell(2, 0);
    codes->showPage(CodeTable::IncomeTypesFull); // reopened without a target: writes nowhere
    codes->list(CodeTable::IncomeTypesFull)->setCurrentCell(2, 0);
    codes->pick();
    // showPage was called on the list window itself, without openCodes, so the target of the
    // earlier pick must no longer apply. Otherwise the code would overwrite a cell the user is not
    // working on.
    EXPECT_EQ(window->declaration().taxable.cell(2, 0), QString());
    // A key in the taxable grid's code cell opens the same list with the target "Vergi". Row 2 of
    // the list is still selected, so this pick writes the 013 that the one before did not.
    QTest::keyClick(window->grid(GridId::Taxable), Qt::Key_5);
    EXPECT_EQ(window->fullCodeTarget(), u"Vergi"_qs);
    codes->pick();
    EXPECT_EQ(window->declaration().taxable.cell(2, 0), u"013"_qs);

    // The second round repeats the search and the pick with the code box cleared, so a pick that
    // works only once would leave the box empty and fail.
    for (int i = 0; i < 2; ++i) {
        window->findChild<QPushButton*>(u"vergidairebulButton"_qs)->click();
        QTableWidget* offices = codes->list(CodeTable::TaxOffices);
        codes->findChild<QLineEdit*>(u"AraEdit"_qs)->setText(u"KADIKÖY"_qs);
        codes->findChild<QPushButton*>(u"AramaYap"_qs)->click();
        EXPECT_EQ(offices->item(offices->currentRow(), 0)->text(), u"Kadıköy"_qs);
        codes->pick();
        EXPECT_EQ(edit("vergidairesikoduEdit")->text(), u"034252"_qs);
        EXPECT_EQ(edit("iliEdit")->text(), u"İstanbul"_qs);
        edit("vergidairesikoduEdit")->clear();
    }
    // Found by its code as well as by its name; a text matching nothing is said.
    {
        window->findChild<QPushButton*>(u"vergidairebulButton"_qs)->click();
        QTableWidget* offices = codes->list(CodeTable::TaxOffices);
        // Moves the selection to the first row before the search by code, so that the result does
        // not rest on the earlier search by name.
        offices->setCurrentCell(0, 0);
        codes->findChild<QLineEdit*>(u"AraEdit"_qs)->setText(u"034252"_qs);
        codes->findChild<QPushButton*>(u"AramaYap"_qs)->click();
        EXPECT_EQ(offices->item(offices->currentRow(), 0)->text(), u"Kadıköy"_qs);
        prompts->clear();
        codes->findChild<QLineEdit*>(u"AraEdit"_qs)->setText(u"999999"_qs);
        codes->findChild<QPushButton*>(u"AramaYap"_qs)->click();
        EXPECT_EQ(offices->item(offices->currentRow(), 0)->text(), u"Kadıköy"_qs) << "the row stays";
        EXPECT_TRUE(prompts->lastText().contains(u"999999"_qs)) << prompts->lastText().toStdString();
        // The failed search left the row on Kadıköy, so picking now still gives that office's
        // code.
        codes->pick();
        EXPECT_EQ(edit("vergidairesikoduEdit")->text(), u"034252"_qs);
    }

    window->grid(GridId::Workplaces)->setCurrentCell(2, col::WorkplaceRegistryOffice);
    // No target is passed here: the code goes into the current cell of the workplaces grid, which
    // is why that cell is chosen first.
    window->openCodes(CodeTable::RegistryOffices);
    QTableWidget* reg = codes->list(CodeTable::RegistryOffices);
    for (int r = 0; r < reg->rowCount(); ++r)
        if (reg->item(r, 0)->text() == u"9999")
            reg->setCurrentCell(r, 0);
    codes->pick();
    EXPECT_EQ(window->declaration().workplaces.cell(2, col::WorkplaceRegistryOffice), u"9999"_qs);
}

TEST_F(DeclarationWindows, SaveReopenAndCheckReport)
{
    fillClean();
    button("kontrolButton")->click();
    EXPECT_EQ(prompts->lastText(), kMsgNoFindings);
    prompts->clear();
    // The name holds a blank, a comma and quotes, the characters that would break a line of comma
    // text if they were written without quoting.
    window->grid(GridId::Payments)->item(2, 1)->setText(u"Öz, \"Demir\""_qs);
    button("saklaBut")->click();
    EXPECT_TRUE(prompts->records().empty());
    EXPECT_TRUE(QFileInfo::exists(WorkFiles(u"F1"_qs, u"202403"_qs).periodOd()));
    // Emptying clears the window but leaves the saved files, so the name seen after "acButton" can
    // only have come from disk.
    button("bosaltButton")->click();
    EXPECT_EQ(window->grid(GridId::Payments)->item(2, 1)->text(), QString());
    button("acButton")->click();
    EXPECT_EQ(window->grid(GridId::Payments)->item(2, 1)->text(), u"Öz, \"Demir\""_qs);
    EXPECT_EQ(edit("VS_TC_Edit")->text(), u"10000000146"_qs);
}

// The editor holding one month's declaration never writes it into another month's work files:
// after the working month moved in another window, "Kaydet" is refused until the window is
// opened again on the new month.
TEST_F(DeclarationWindows, KaydetRefusesAMonthTheWindowDoesNotShow)
{
    const WorkFiles april(u"F1"_qs, u"202404"_qs);
    // April's declaration, saved while April is shown.
    session().setPeriod(WorkingPeriod(2024, 4));
    window->show();
    fillClean();
    window->grid(GridId::Payments)->item(2, 1)->setText(u"Nisan Kaya"_qs);
    // While April is both shown and the working month the save goes through, which gives the file
    // whose bytes are compared later.
    button("saklaBut")->click();
    ASSERT_TRUE(QFileInfo::exists(april.periodOd()));
    QFile file(april.periodOd());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray aprilBefore = file.readAll();
    file.close();
    // The window takes up the working month when it is shown, so it has to be hidden and shown
    // again to change from April to March.
    window->hide();

    // March's declaration shown; the working month then moves to April elsewhere.
    session().setPeriod(WorkingPeriod(2024, 3));
    window->show();
    EXPECT_EQ(window->findChild<QLabel*>(u"ayLabel"_qs)->text(), u"Mart"_qs);
    fillClean();
    window->grid(GridId::Payments)->item(2, 1)->setText(u"Mart Demir"_qs);
    // The month moves while the window stays open, so the window still holds March although the
    // session says April. Saving by the session's month alone would put Mart Demir into April's
    // file.
    session().setPeriod(WorkingPeriod(2024, 4));
    EXPECT_EQ(window->findChild<QLabel*>(u"ayLabel"_qs)->text(), u"Mart"_qs) << "the label names the month held";
    prompts->clear();
    button("saklaBut")->click();
    // The message must name both months, the one shown and the one now worked in, and April's
    // bytes must be unchanged after it.
    EXPECT_EQ(prompts->lastText(), ShownMonth::movedMessage(u"Mart 2024"_qs, WorkingPeriod(2024, 4)));
    EXPECT_TRUE(prompts->lastText().contains(u"Pencerede gösterilen ay (Mart 2024) artık çalışma ayı (Nisan 2024) değil"_qs));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), aprilBefore) << "April's work files are April's";
    file.close();

    // Opened again on April: it holds April, and saves into April's files.
    window->hide();
    window->show();
    EXPECT_EQ(window->findChild<QLabel*>(u"ayLabel"_qs)->text(), u"Nisan"_qs);
    prompts->clear();
    // Once the window has been reopened on April the two months agree again, and the same button
    // saves without a prompt.
    button("saklaBut")->click();
    EXPECT_TRUE(prompts->records().empty());
    window->hide();
}

TEST_F(DeclarationWindows, TransferTotalsAndRowDeletion)
{
    QTableWidget* pay = window->grid(GridId::Payments);
    pay->item(2, 1)->setText(u"Kaya"_qs);
    pay->item(2, col::PayCode)->setText(u"021"_qs);
    pay->item(2, col::PayGross)->setText(u"1.000,00"_qs);
    pay->item(2, col::PayTax)->setText(u"200,00"_qs);
    // The transfer groups the payments by code, so the single 021 payment arrives in the first
    // taxable row. The totals are worked out in the same step, as the 200,00 in VKTTEdit shows.
    button("vergiyeaktarButton")->click();
    EXPECT_EQ(window->grid(GridId::Taxable)->item(1, 1)->text(), u"1.000,00"_qs);
    EXPECT_EQ(edit("VKTTEdit")->text(), u"200,00"_qs);

    // A second payment makes the deletion visible, since it has to move up into row 2 and take the
    // number 1.
    pay->item(3, 1)->setText(u"Boş değil"_qs);
    pay->setCurrentCell(2, 1);
    // A row with content is deleted only after a question. Answering No leaves the payment where
    // it was, and Yes removes the row, taking the grid from 22 rows to 21.
    prompts->queueAnswer(Answer::No);
    window->deleteCurrentRow(GridId::Payments);
    EXPECT_EQ(pay->item(2, 1)->text(), u"Kaya"_qs);
    prompts->queueAnswer(Answer::Yes);
    window->deleteCurrentRow(GridId::Payments);
    EXPECT_EQ(pay->item(2, 1)->text(), u"Boş değil"_qs);
    EXPECT_EQ(pay->item(2, 0)->text(), u"1"_qs);
    EXPECT_EQ(pay->rowCount(), 21);
    pay->setCurrentCell(5, 1);
    window->deleteCurrentRow(GridId::Payments); // an empty row goes without a question
    EXPECT_EQ(pay->rowCount(), 20);
    // An unused answer would mean that one of the two questions was not asked.
    EXPECT_TRUE(prompts->allAnswersUsed());
}

// Totals above a million and above a hundred million are shown and declared whole: the
// largest figure a total edit takes limits what is typed, never a computed total.
TEST_F(DeclarationWindows, LargeTotalsAreNeverCut)
{
    fillClean();
    QTableWidget* tax = window->grid(GridId::Taxable);
    tax->item(1, 0)->setText(u"011"_qs);
    // The pairs are chosen for their sums: 12.345.678,91 + 111.111.111,11 = 123.456.790,02 gross
    // and 1.234.567,89 + 11.111.111,11 = 12.345.679,00 tax.
    tax->item(1, 1)->setText(u"12.345.678,91"_qs);
    tax->item(1, 2)->setText(u"1.234.567,89"_qs);
    tax->item(2, 0)->setText(u"021"_qs);
    tax->item(2, 1)->setText(u"111.111.111,11"_qs);
    tax->item(2, 2)->setText(u"11.111.111,11"_qs);
    button("vergitoplamButton")->click();
    EXPECT_EQ(edit("OGSTEdit")->text(), u"123.456.790,02"_qs);
    EXPECT_EQ(edit("VKTTEdit")->text(), u"12.345.679,00"_qs);
    EXPECT_EQ(edit("TerkinSonrasiEdit")->text(), u"12.345.679,00"_qs);
    EXPECT_EQ(edit("NetGVEdit")->text(), u"12.345.679,00"_qs);
    EXPECT_EQ(kurusOf(edit("ToplamMuhEdit")->text()), kurusOf(window->declaration().toplamMuh));
    // Stamp duty may be added on top of the tax, so only the lower bound is checked here; the line
    // above compares the box with the declaration.
    EXPECT_GE(kurusOf(window->declaration().toplamMuh), 1234567900);
    const Declaration& d = window->declaration();
    // 12345679002 kuruş does not fit in 32 bits, so this also fails if the amount passes through a
    // narrower integer on the way.
    EXPECT_EQ(kurusOf(d.ogst), 12345679002);
    EXPECT_EQ(kurusOf(d.vktt), 1234567900);
    const QString xml = QString::fromUtf8(declarationXml(d));
    // The XML uses a point for the decimals and no grouping, and a whole amount is written without
    // decimals: 12.345.679,00 becomes 12345679.
    EXPECT_TRUE(xml.contains(u"<toplamGayrisafiTutar>123456790.02</toplamGayrisafiTutar>"_qs)) << xml.toStdString();
    EXPECT_TRUE(xml.contains(u"<toplamKesintiTutari>12345679</toplamKesintiTutari>"_qs));
    EXPECT_TRUE(xml.contains(u"<odenecek>12345679</odenecek>"_qs));

    // A typed stamp duty larger than the declaration's field takes is kept whole and refused by
    // the box's name, never cut to its first eleven characters; a total set by the program is
    // shown whole.
    QLineEdit* stamp = edit("UCRETDVEdit");
    stamp->clear();
    stamp->setFocus();
    QTest::keyClicks(stamp, u"123456789012345"_qs);
    EXPECT_EQ(stamp->text(), u"123456789012345"_qs);
    prompts->clear();
    // Typing is not limited in the box itself; the size is judged when the entries are read. The
    // refusal must use the box's caption, so that the user can find the entry.
    EXPECT_FALSE(amountEntriesReadable({stamp}));
    EXPECT_TRUE(prompts->lastText().contains(u"011-012 DV"_qs)) << prompts->lastText().toStdString();
    stamp->setText(u"1.234.567,89"_qs);
    EXPECT_EQ(stamp->text(), u"1.234.567,89"_qs);
    // Deleting a character changes only that character. The text is not regrouped or completed to
    // two decimals while it is being edited.
    QTest::keyClick(stamp, Qt::Key_Backspace);
    EXPECT_EQ(stamp->text(), u"1.234.567,8"_qs);
}

TEST_F(DeclarationWindows, XmlRefusedWhileTheEDeclarationWouldRejectItSayingWhy)
{
    fillClean();
    // Typed by hand (an office missing from the list): the three boxes take typing.
    for (const char* box : {"vergidairesiadiEdit", "vergidairesikoduEdit", "iliEdit"})
        EXPECT_FALSE(edit(box)->isReadOnly()) << box;
    edit("vergidairesikoduEdit")->setText(QString());
    // The cleared code reaches the declaration when the box is left, so the test leaves it before
    // pressing the buttons.
    window->leaveEdit(edit("vergidairesikoduEdit"));
    prompts->clear();
    button("EBYNAktarButton")->click();
    button("PaketHazirlaButton")->click();
    // The refusal has to come before the path is asked for, so the save callback must not have
    // been called by either button.
    EXPECT_TRUE(proposals.isEmpty()) << "no save dialog";
    EXPECT_FALSE(QFileInfo::exists(out.filePath(u"202403_F1_MUHSGK_15"_qs)));
    ASSERT_EQ(prompts->records().size(), 2u);
    for (const auto& r : prompts->records()) {
        EXPECT_EQ(r.kind, u"error"_qs);
        EXPECT_TRUE(r.text.startsWith(kMsgXmlRefused));
        EXPECT_TRUE(r.text.contains(u"Vergi dairesi kodu eksiktir."_qs)) << r.text.toStdString();
    }

    // Typed in, the XML is written with the office's code.
    edit("vergidairesikoduEdit")->setText(u"034252"_qs);
    window->leaveEdit(edit("vergidairesikoduEdit"));
    prompts->clear();
    button("EBYNAktarButton")->click();
    QFile xml(out.filePath(u"202403_F1_MUHSGK_15"_qs));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xml.readAll().contains("<vdKodu>034252</vdKodu>"));
}

// An insured person the XML would leave out or write without a document type is named by
// "Kontrol Raporu" and stops both XML buttons; with the row completed the XML holds the person.
TEST_F(DeclarationWindows, XmlRefusedWhileAnInsuredPersonWouldBeLeftOut)
{
    fillClean();
    Declaration& d = window->declaration();
    // The entries fill columns 1 to 13 in order. The empty third one is the law number, and it is
    // the only thing the report finds missing.
    const QStringList row{u"Asıl"_qs, u"01"_qs, QString(), u"01"_qs, u"02"_qs, u"1234567"_qs, u"034"_qs, u"000"_qs,
                          u"10000000146"_qs, u"10000000146"_qs, u"Ayşe"_qs, u"Kaya"_qs, u"30"_qs};
    for (int c = 0; c < row.size(); ++c)
        d.sgk.setCell(2, c + 1, row[c]);
    window->showDeclaration();
    prompts->clear();
    button("kontrolButton")->click();
    ASSERT_EQ(prompts->records().size(), 1u);
    // Grid row 2 is the first insured person, so the message calls it row 1.
    EXPECT_EQ(prompts->lastText(), u"\"SGK Bildirimleri\" tablosunun 1.Satırındaki \"Ayşe Kaya\" için kanun numarası eksiktir "
                                   "(5 haneli olmalıdır).\n\r"_qs);
    prompts->clear();
    button("EBYNAktarButton")->click();
    button("PaketHazirlaButton")->click();
    EXPECT_TRUE(proposals.isEmpty()) << "no save dialog";
    ASSERT_EQ(prompts->records().size(), 2u);
    for (const auto& r : prompts->records())
        EXPECT_TRUE(r.text.startsWith(kMsgXmlRefused) && r.text.contains(u"\"Ayşe Kaya\""_qs)) << r.text.toStdString();

    // With the law number filled in the row is complete, and the same button that refused before
    // now writes the person into the XML.
    window->declaration().sgk.setCell(2, col::SgkLaw, u"05510"_qs);
    window->showDeclaration();
    prompts->clear();
    button("EBYNAktarButton")->click();
    QFile xml(out.filePath(u"202403_F1_MUHSGK_15"_qs));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly)) << prompts->texts().join(u'|').toStdString();
    const QByteArray bytes = xml.readAll();
    EXPECT_TRUE(bytes.contains("<belgeTuru>01</belgeTuru>") && bytes.contains("<kanun>05510</kanun>"));
}

TEST_F(DeclarationWindows, TaxOfficeListIsThereWithoutAPrefill)
{
    // This list window has not been through the fixture's preparation, so its tax office list is
    // empty. It is declared before the editor that points to it and is therefore destroyed after
    // it.
    TMuhtasarKodlarF fresh; // nothing read yet
    TMuhtasarF editor(&fresh);
    ASSERT_EQ(fresh.list(CodeTable::TaxOffices)->rowCount(), 0);
    // The button must fill the list itself when it opens it, or the user would face an empty page.
    editor.findChild<QPushButton*>(u"vergidairebulButton"_qs)->click();
    EXPECT_GT(fresh.list(CodeTable::TaxOffices)->rowCount(), 0);
}

TEST_F(DeclarationWindows, XmlPackageAndListButtons)
{
    fillClean();
    button("EBYNAktarButton")->click();
    EXPECT_TRUE(QFileInfo::exists(out.filePath(u"202403_F1_MUHSGK_15"_qs)));
    // The first prompt of the export is the result of the check, which shows that the check runs
    // before the file is announced.
    EXPECT_EQ(prompts->records()[0].text, kMsgNoFindings);
    button("PaketHazirlaButton")->click();
    EXPECT_TRUE(QFileInfo::exists(out.filePath(u"202403_F1_MUHSGK_15_PAKET"_qs)));
    const struct { const char* button; const char* file; } lists[] = {
        {"EBYNodemelerButton", "MUHODEME F1202403"}, {"EBYNvergiyetabiButton", "MUHVERGI F1202403"},
        {"EBYNSGKButton", "MUHSGK F1202403"}, {"IsyeriSGKliButton", "MUHSGKIsyeri F1202403"}};
    for (const auto& l : lists) {
        button(l.button)->click();
        EXPECT_TRUE(QFileInfo::exists(out.filePath(QString::fromLatin1(l.file)))) << l.file;
        // The list buttons confirm with the company's name at the start, so a refusal or another
        // message would fail here even if the file existed.
        EXPECT_TRUE(prompts->lastText().startsWith(u"Deneme A.Ş. ünvanlı firmanın"_qs));
    }
    EXPECT_TRUE(proposals.contains(u"MUHSGK F1202403|Txt (*.txt)"_qs));
    EXPECT_TRUE(proposals.contains(u"202403_F1_MUHSGK_15|XML (*.xml)"_qs));
}

} // namespace

#include "declarations/declarations_shell.h"
#include "shell/windows.h"

namespace {

TEST(DeclarationStartup, BothWindowsAreMadeOnceAndJoined)
{
    // The registry is static, so windows registered earlier in the process are cleared first.
    // Otherwise createAll would make those too.
    shell::WindowRegistry::clear();
    declarations::registerDeclarationWindows();
    shell::WindowRegistry::createAll();
    auto* codes = shell::WindowRegistry::get<TMuhtasarKodlarF>(u"MuhtasarKodlarF"_qs);
    auto* editor = shell::WindowRegistry::get<TMuhtasarF>(u"MuhtasarF"_qs);
    ASSERT_NE(codes, nullptr);
    ASSERT_NE(editor, nullptr);
    // The editor must hold the very list window that the registry hands out; with a separate one,
    // picks made in the visible list would not reach the editor.
    EXPECT_EQ(editor->codes(), codes);
    // The windows are destroyed before the registrations are cleared, so the tests that follow
    // find neither.
    shell::WindowRegistry::destroyAll();
    shell::WindowRegistry::clear();
}

} // namespace

// Another copy of the program saves the same month's declaration between this window's
// "Kayıt'tan Aç" and its "Kaydet": the other copy's change of a row (or a general-information
// field) this window left as loaded stays; a field both changed is refused, naming the row's
// person and the field, and nothing is written.
TEST(DeclarationWindowsSecondCopy, SaveKeepsTheOtherCopysChangesAndRefusesBoth)
{
    struct Case {
        const char* what;
        int windowRow, windowColumn; // data row of the payments, column
        int otherRow, otherColumn;
        bool refused;
    };
    // Column 3 is the address and the two rows are Kaya and Demir. Only the third case changes the
    // same column of the same row in both copies, so only that one must be refused.
    const Case cases[] = {
        {"other row", 0, 3, 1, 1, false},
        {"other field of the same row", 0, 3, 0, 10, false},
        {"same field", 0, 3, 0, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The work files are removed before and after each case, so a save from one case cannot
        // become the starting state of the next.
        QDir(Paths::data(u"Muhtasar"_qs)).removeRecursively();
        ScopedScriptedPrompter prompts;
        session().resetForTests();
        session().beginLogin(CompanyInfo{u"F1"_qs, u"Deneme A.Ş."_qs, {}, false}, u"1"_qs, 2024);
        session().setPeriod(WorkingPeriod(2024, 3));
        const WorkFiles files(u"F1"_qs, u"202403"_qs);
        const auto noWorkplaces = [] { return QList<QVariantMap>{}; };
        {
            Declaration d = velmora::test::cleanDeclaration();
            const int first = d.payments.firstDataRow();
            // Exactly two data rows are kept, one for each person, and they are numbered again
            // after the count has changed.
            d.payments.setRowCount(first + 2);
            d.payments.numberRows();
            const QStringList people[] = {{u"Kaya"_qs, u"Ayşe"_qs, u"Moda Cad. 1"_qs, u"10000000078"_qs},
                                          {u"Demir"_qs, u"Veli"_qs, u"Bağdat Cad. 2"_qs, u"10000000146"_qs}};
            for (int r = 0; r < 2; ++r)
                for (int k = 0; k < 4; ++k)
                    d.payments.setCell(first + r, 1 + k, people[r][k]);
            ASSERT_TRUE(files.save(d).isEmpty());
        }
        TMuhtasarKodlarF codes;
        TMuhtasarF window(&codes);
        window.workplaceSource = noWorkplaces;
        window.show();
        // This loading fixes the state against which the window later tells its own changes from
        // the other copy's, so it has to come before the other copy saves.
        QTest::mouseClick(window.findChild<QPushButton*>(u"acButton"_qs), Qt::LeftButton);
        const int first = window.declaration().payments.firstDataRow();

        // The other copy: loaded the same files, changes a cell and a general field, saves.
        Declaration other;
        files.reload(other, noWorkplaces);
        other.payments.setCell(first + c.otherRow, c.otherColumn, u"ÖTEKİ"_qs);
        other.vs.eposta = u"oteki@ornek.com.tr"_qs;
        ASSERT_TRUE(files.save(other).isEmpty());
        // The bytes are taken after the other copy's save and before this window's, so that a
        // refused save can be shown to leave the file as the other copy wrote it.
        const QByteArray afterOther = readWholeFile(files.periodOd()).value_or(QByteArray());

        // This window changes its cell and saves with its button.
        window.grid(GridId::Payments)->item(first + c.windowRow, c.windowColumn)->setText(u"BENİM"_qs);
        prompts->clear();
        QTest::mouseClick(window.findChild<QPushButton*>(u"saklaBut"_qs), Qt::LeftButton);

        Declaration now;
        // The files are read into a fresh declaration, so the comparison below is with what was
        // stored and not with what the window shows.
        files.reload(now, noWorkplaces);
        if (c.refused) {
            ASSERT_FALSE(prompts->records().empty());
            const QString text = prompts->lastText();
            // Both copies changed the address of the first person, so the message must name Kaya
            // Ayşe and the address column.
            EXPECT_TRUE(text.contains(u"Kaya Ayşe"_qs)) << text.toStdString();
            EXPECT_TRUE(text.contains(u"Adresi"_qs)) << text.toStdString();
            EXPECT_EQ(readWholeFile(files.periodOd()).value_or(QByteArray()), afterOther) << "nothing written";
        } else {
            EXPECT_TRUE(prompts->records().empty()) << prompts->lastText().toStdString();
            EXPECT_EQ(now.payments.cell(first + c.windowRow, c.windowColumn), u"BENİM"_qs);
            EXPECT_EQ(now.payments.cell(first + c.otherRow, c.otherColumn), u"ÖTEKİ"_qs) << "the other copy's change stays";
            EXPECT_EQ(now.vs.eposta, u"oteki@ornek.com.tr"_qs) << "the other copy's general field stays";
            // The window reads the kept changes back.
            EXPECT_EQ(window.grid(GridId::Payments)->item(first + c.otherRow, c.otherColumn)->text(), u"ÖTEKİ"_qs);
        }
        window.hide();
        session().resetForTests();
        QDir(Paths::data(u"Muhtasar"_qs)).removeRecursively();
    }
}

// The SGK grid typed into as a clerk does, key by key and Enter: a text its column's key rule
// would have reshaped ("-5" as 5, "1.5" as 15, "abc" as nothing) is refused naming the insured
// person and the column, the cell keeping its figure and the cursor staying on it; a figure it
// takes is stored and Enter moves on.
namespace {
void typeKeys(const char* text)
{
    // The focus widget is asked for again at each key, because the first key opens the cell's
    // editor and the following ones must go there and not to the grid.
    for (const char* c = text; *c; ++c)
        QTest::keyClick(QApplication::focusWidget(), *c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor hands its text over
    QCoreApplication::processEvents(); // a refusal is told once the cell's editor has closed
}
// A click on the cell, scrolled into sight first as the clerk scrolls to it.
void clickCell(QTableWidget* grid, int row, int column)
{
    grid->scrollToItem(grid->item(row, column));
    // Mouse events of a table go to its viewport, and visualItemRect gives the cell in the
    // viewport's coordinates. A cell out of sight would put the click outside it, hence the
    // scrolling.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, column)).center());
}
} // namespace

TEST_F(DeclarationWindows, SgkGridRefusesWhatItsKeyRuleWouldReshapeNamingThePersonAndColumn)
{
    fillClean();
    Declaration& d = window->declaration();
    d.sgk.setCell(2, col::SgkFirstName, u"Ayşe"_qs);
    d.sgk.setCell(2, col::SgkSurname, u"Demir"_qs);
    d.sgk.setCell(2, 13, u"30"_qs);
    d.sgk.setCell(2, 15, u"9.160,88"_qs);
    window->showDeclaration();
    window->show();
    window->activateWindow();
    // Without an active window there is no focus widget for typeKeys to send its keys to, so the
    // test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* tabs = window->findChild<QTabWidget*>(u"PageControl1"_qs);
    // The SGK grid is on this tab, and it must be visible for clicks and keyboard focus to work.
    tabs->setCurrentIndex(3);
    QTableWidget* sgk = window->grid(GridId::Sgk);
    // For each column: the figure held before, a text it takes, and the form in which that text is
    // stored. The wage turns 1234,5 into 1.234,50, while the day count 29 stays as typed.
    const struct {
        int column;
        const char* caption;
        const char* before;
        const char* taken;
        const char* stored;
    } columns[] = {{15, "Hak Edilen Ücret", "9.160,88", "1234,5", "1.234,50"}, {13, "Prim Ödeme Günü", "30", "29", "29"}};
    for (const auto& c : columns) {
        // A sign, letters and misplaced points are refused in both columns. 123 is refused only as
        // a number of days, since it is an ordinary wage.
        for (const char* refused : {"-5", "abc", "1.5", "1.2.3", "123"}) {
            if (c.column == 15 && QLatin1String(refused) == QLatin1String("123"))
                continue; // a figure the wage column takes
            SCOPED_TRACE(std::string(c.caption) + " typed " + refused);
            clickCell(sgk, 2, c.column);
            ASSERT_EQ(sgk->currentColumn(), c.column);
            prompts->clear();
            typeKeys(refused);
            // Exactly one prompt is expected, so a refusal told twice, once by the editor and once
            // by the leaving of the cell, would fail.
            ASSERT_EQ(prompts->records().size(), 1u) << "the cell shows " << sgk->item(2, c.column)->text().toStdString();
            EXPECT_TRUE(prompts->lastText().startsWith(u"Ayşe Demir isimli sigortalının satırında: \""_qs + QString::fromUtf8(c.caption)
                                                       + u"\" alanına girilen \""_qs + QString::fromLatin1(refused) + u'"'))
                << prompts->lastText().toStdString();
            EXPECT_EQ(sgk->item(2, c.column)->text(), QString::fromUtf8(c.before));
            // The reference d reads the window's own declaration, so this shows that the refused
            // text did not reach the data behind the cell either.
            EXPECT_EQ(d.sgk.cell(2, c.column), QString::fromUtf8(c.before));
            EXPECT_EQ(sgk->currentRow(), 2);
            EXPECT_EQ(sgk->currentColumn(), c.column);
        }
        prompts->clear();
        clickCell(sgk, 2, c.column);
        typeKeys(c.taken);
        EXPECT_TRUE(prompts->records().empty()) << prompts->lastText().toStdString();
        // Enter moves one column to the right once the figure is accepted, in contrast to the
        // refused texts, which hold the cursor.
        EXPECT_EQ(sgk->currentColumn(), c.column + 1);
        EXPECT_EQ(d.sgk.cell(2, c.column), QString::fromUtf8(c.stored));
    }
    // Digits typed one by one are grouped as typed and stored as that figure.
    clickCell(sgk, 2, 16);
    typeKeys("12345");
    // Compared as a number because the stored text may carry grouping. Text that cannot be read
    // counts as 0 and so fails.
    EXPECT_EQ(moneyOf(d.sgk.cell(2, 16)).value_or(0), 12345.0) << d.sgk.cell(2, 16).toStdString();
}

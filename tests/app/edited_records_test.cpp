// Every window that corrects a stored record, in the program as start-up assembles it: a change
// of company never writes the record held from the previous company into the new one, and a
// save whose record is gone is refused, never turned into a new row.
#include "app/program.h"
#include "common/connections.h"
#include "common/database.h"
#include "common/edited_record.h"
#include "common/record_edit.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "payroll/TBordroFor.h"
#include "payroll/bordro_window_parts.h"
#include "personnel/Tozluk.h"
#ifdef VELMORA_SGK_WINDOW
#include "sgk/TebeyannameF.h"
#include "sgk/sgk_fill_plans.h"
#endif
#include "shell/company_files.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include <QAbstractItemModel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QTableView>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

namespace velmora::test {
namespace {

// The registered windows that correct no stored record of the company files, and why. A window
// added later either takes part in EditedRecord or is named here; otherwise the test fails.
const QMap<QString, QString>& windowsWithoutStoredRecord()
{
    static const QMap<QString, QString> m{
        {u"frmMain"_qs, u"the main window: menus, task bars, status"_qs},
        {u"girisF"_qs, u"the company registry of the shared Genel file, the same under every company"_qs},
        {u"girisRF"_qs, u"the company list"_qs},
        {u"sifreF"_qs, u"the users of the shared Genel file"_qs},
        {u"RaporMemoF"_qs, u"shows a text"_qs},
        {u"hakkindaF"_qs, u"about the program"_qs},
        {u"yardimF"_qs, u"help pages"_qs},
        {u"ayarlarF"_qs, u"program settings in the settings file"_qs},
        {u"genelbilf"_qs, u"the rates periods, read again for every login's rates source"_qs},
        {u"MuhtasarKodlarF"_qs, u"the declaration code lists"_qs},
        {u"MuhtasarF"_qs, u"the declaration's work file, named by the company code and month at each save"_qs},
        {u"Rapor"_qs, u"a report"_qs},
        {u"bordroraporF"_qs, u"a report"_qs},
        {u"BordroFor"_qs, u"payroll rows are written by the run of the working month, not by correcting a held row"_qs},
        {u"izinnedenleriF"_qs, u"the leave reasons list"_qs},
        {u"tatiltakvimiF"_qs, u"the holiday calendar of the program folder"_qs},
        {u"perscariF"_qs, u"the accounts list: corrections go through carihareketF and caritumuF"_qs},
        {u"cariexcelF"_qs, u"a spreadsheet import of new movements"_qs},
        {u"turuF"_qs, u"the accrual and payment kinds list"_qs},
        {u"ozlukraporF"_qs, u"the personnel list"_qs},
        {u"meslekanaF"_qs, u"the profession codes of the shared MeslekAna file"_qs},
        {u"TransferF"_qs, u"a transfer of persons into another company"_qs},
        {u"ucretF"_qs, u"a bulk wage run over the list"_qs},
        {u"aktarF"_qs, u"a bulk transfer over the list"_qs},
        {u"ekbilgiF"_qs, u"the documents' extra texts"_qs},
        {u"GelisGidisRaporF"_qs, u"a report"_qs},
        {u"GelisGidisRaporTekF"_qs, u"a report"_qs},
        {u"saatPuantajF"_qs, u"the month's hourly sheet, read again for the working month"_qs},
        {u"puantajexcelalF"_qs, u"a spreadsheet import into the sheet"_qs},
        {u"aylikpunajF"_qs, u"the month's attendance sheet, read again for the working month"_qs},
        {u"ebeyannameF"_qs, u"the SGK web pages"_qs},
    };
    return m;
}

constexpr qint64 kKey = 7;
// The same person in both companies, as in the faults found: code and number alike.
const QString kPersonCode = u"P0007"_qs;

bool linksAPerson(const QString& column)
{
    static const QStringList links{u"pkod"_qs, u"personel_kodu"_qs, u"perkod"_qs};
    return links.contains(column, Qt::CaseInsensitive);
}

// A row of every declared column: the key and the person alike in both companies, every other
// value the company's own, so that a write of one company's values into the other shows.
Row markedRow(const TableDef& t, const QString& company)
{
    const bool a = company == QLatin1String("A");
    const QDate day = a ? QDate(2024, 1, 15) : QDate(2024, 2, 20);
    Row r;
    for (const ColumnDef& c : t.columns) {
        if (c.primaryKey) {
            r.set(c.name, kKey);
            continue;
        }
        if (linksAPerson(c.name)) {
            r.set(c.name, kPersonCode);
            continue;
        }
        switch (c.type) {
        case ColumnType::Text: r.set(c.name, company + u'-' + c.name); break;
        case ColumnType::Integer: r.set(c.name, kKey); break;
        case ColumnType::Money:
        case ColumnType::Real: r.set(c.name, a ? 1234.5 : 6789.25); break;
        case ColumnType::Date: r.set(c.name, day); break;
        case ColumnType::DateTime: r.set(c.name, QDateTime(day, QTime(9, 30))); break;
        case ColumnType::Flag: r.set(c.name, a ? u"E"_qs : u"H"_qs); break;
        case ColumnType::Blob: break;
        }
    }
    return r;
}

// Every row of the record's table, one "column=value" line per field.
std::string snapshot(const EditedRecord* r)
{
    QStringList out;
    RowStore store(r->db(), r->declaration().table);
    for (const Row& row : store.list({}, {Order{store.keyColumn().name}})) {
        const QVariantMap fields = row.toMap();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            out << it.key() + u'=' + it.value().toString();
    }
    return out.join(u'\n').toStdString();
}

struct Part {
    QString window;
    EditedRecord* record;
};

// The records of every registered window, each window made in the login of now.
std::vector<Part> partsOfEveryWindow(QStringList* undeclared = nullptr)
{
    std::vector<Part> parts;
    for (const QString& name : shell::WindowRegistry::registered()) {
        const QList<EditedRecord*> records = EditedRecord::of(shell::WindowRegistry::find(name));
        for (EditedRecord* r : records)
            parts.push_back({name, r});
        if (undeclared && records.isEmpty() && !windowsWithoutStoredRecord().contains(name))
            *undeclared << name;
        if (!records.isEmpty()) {
            EXPECT_FALSE(windowsWithoutStoredRecord().contains(name)) << name.toStdString() << " takes part: not in the list";
        }
    }
    return parts;
}

class TwoCompanies : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("VELMORA_HOME", home.path().toLocal8Bit());
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        ASSERT_TRUE(Paths::ensureDataFolders());
        assembleProgram();
        shell::CompanyFiles::create(u"A"_qs, 2024);
        shell::CompanyFiles::create(u"B"_qs, 2024);
        shell::WindowRegistry::createAll();
    }
    void TearDown() override
    {
        takeProgramApart();
    }
    // The login panel's company change: the other company's files under the same connections.
    void login(const QString& code)
    {
        ASSERT_TRUE(logIntoCompany(*prompts, code, 2024)) << code.toStdString();
    }
    // The window's save button, every question answered Yes.
    void save(const Part& p)
    {
        auto* button = p.record->window()->findChild<QPushButton*>(p.record->declaration().saveButton);
        ASSERT_NE(button, nullptr) << p.window.toStdString();
        prompts->clear();
        for (int k = 0; k < 8; ++k)
            prompts->queueAnswer(Answer::Yes);
        button->setEnabled(true);
        button->click();
    }
    static void expectIntact(Conn c)
    {
        if (connections().isOpen(c)) {
            EXPECT_EQ(scalar(connections().db(c), u"PRAGMA integrity_check"_qs).toString(), u"ok"_qs) << connectionName(c).toStdString();
        }
    }

    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
};

TEST_F(TwoCompanies, EveryWindowCorrectingARecordForgetsItAtAChangeOfCompanyAndRefusesARecordThatIsGone)
{
    QStringList undeclared;
    std::vector<Part> parts = partsOfEveryWindow(&undeclared);
    EXPECT_TRUE(undeclared.isEmpty()) << "windows neither taking part in EditedRecord nor named as holding no stored record: "
                                      << undeclared.join(u", "_qs).toStdString();
    QStringList went;
    for (const Part& p : parts)
        went << p.window + u" ("_qs + p.record->declaration().table + u')';
    std::cout << "Windows correcting stored records: " << went.join(u", "_qs).toStdString() << std::endl;
    for (const char* must : {"ozluk", "carihareketF", "izintakipF", "bolumF", "gorevF", "isyeriF", "yillikizinF",
                             "yillikizinkullanimF", "avansF", "izinucretF", "bireyselF", "sendikaF", "vardiyaF",
                             "GelisGidisF", "caritumuF"})
        EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [&](const Part& p) { return p.window == QLatin1String(must); }))
            << must;

    // Company A and company B each hold a record of every table with the same key.
    for (const QString& company : {u"A"_qs, u"B"_qs}) {
        login(company);
        parts = partsOfEveryWindow();
        for (const Part& p : parts) {
            RowStore store(p.record->db(), p.record->declaration().table);
            try {
                if (!store.load(kKey))
                    store.insert(markedRow(store.table(), company));
            } catch (const DbError& e) {
                ADD_FAILURE() << p.window.toStdString() << ": " << e.what();
            }
        }
    }
    std::vector<std::string> before;
    for (const Part& p : parts)
        before.push_back(snapshot(p.record));

    // A's records shown for correcting, and edited.
    login(u"A"_qs);
    parts = partsOfEveryWindow();
    QMap<QString, QPointer<QWidget>> windowsOfA;
    for (const Part& p : parts) {
        p.record->declaration().open(kKey);
        EXPECT_EQ(p.record->key().toLongLong(), kKey) << p.window.toStdString() << " shows A's record";
        p.record->markEdited();
        windowsOfA[p.window] = p.record->window();
    }
    // Company B: A's windows are gone; the windows made afresh hold nothing of A, and their
    // saves write nothing into B's.
    login(u"B"_qs);
    for (auto it = windowsOfA.cbegin(); it != windowsOfA.cend(); ++it) {
        EXPECT_TRUE(!it.value() || !it.value()->isVisible()) << it.key().toStdString();
        EXPECT_NE(shell::WindowRegistry::existing(it.key()), it.value().data()) << it.key().toStdString() << " kept from A";
    }
    parts = partsOfEveryWindow();
    for (size_t k = 0; k < parts.size(); ++k) {
        const Part& p = parts[k];
        // A window made afresh in B may show B's first record, as its own task-bar item does (the
        // window itself was made in B, checked above); nothing of A's edit is carried into it.
        EXPECT_FALSE(p.record->isEdited()) << p.window.toStdString();
        if (p.record->key().isNull() && !p.record->declaration().saveButton.isEmpty())
            save(p);
    }
    for (size_t k = 0; k < parts.size(); ++k)
        EXPECT_EQ(snapshot(parts[k].record), before[k]) << parts[k].window.toStdString() << ": B's rows changed";

    // A record deleted while shown (by another window) is not saved as a new one. Dependants
    // first: the usage before its entitlement, every record before the person.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        const Part& p = *it;
        if (p.record->declaration().saveButton.isEmpty())
            continue;
        p.record->declaration().open(kKey);
        ASSERT_EQ(p.record->key().toLongLong(), kKey) << p.window.toStdString() << " shows B's record";
        p.record->markEdited();
        RowStore store(p.record->db(), p.record->declaration().table);
        const int rows = store.count() - 1;
        ASSERT_TRUE(store.remove(kKey));
        save(*it);
        // A card deleted meanwhile is refused naming its person.
        const QString gone = p.record->declaration().table == u"pers"
            ? personGoneMessage(u"P0007"_qs, u"B-adi B-soyadi"_qs)
            : QString::fromUtf8(kMsgRecordGone);
        EXPECT_TRUE(prompts->texts().contains(gone)) << p.window.toStdString() << ": " << prompts->texts().join(u" | "_qs).toStdString();
        EXPECT_EQ(store.count(), rows) << p.window.toStdString() << " wrote a new row";
        prompts->clear();
    }
    for (Conn c : {Conn::Company, Conn::Leave, Conn::TimeClock})
        expectIntact(c);
}

#ifdef VELMORA_SGK_WINDOW
TEST_F(TwoCompanies, TheSgkWindowTakesThePersonPickedOnTheCardAndShowsTheMonthsPayroll)
{
    login(u"A"_qs);
    const QSqlDatabase db = connections().db(Conn::Company);
    RowStore pers(db, u"pers"_qs);
    const auto person = [&](int perno, const QString& adi, const QString& soyadi) {
        return pers.insert(Row{{u"perno"_qs, perno},
                               {u"pkod"_qs, u"P%1"_qs.arg(perno, 4, 10, QLatin1Char('0'))},
                               {u"adi"_qs, adi},
                               {u"soyadi"_qs, soyadi},
                               {u"adres_genel"_qs, adi + u" Sokak 1"_qs},
                               {u"giris_tarihi"_qs, QDate(2023, 5, 2)}});
    };
    person(1, u"Ali"_qs, u"Kaya"_qs);
    const int ayse = int(person(2, u"Ayşe"_qs, u"Tan"_qs));
    RowStore payrollRows(db, u"bordro"_qs);
    const QString month = session().periodText();
    for (const char* code : {"P0001", "P0002"})
        payrollRows.insert(Row{{u"personel_kodu"_qs, QString::fromLatin1(code)}, {u"bordro_ay"_qs, month}});

    auto* sgk = shell::WindowRegistry::get<sgk::TebeyannameF>(u"ebeyannameF"_qs);
    auto* payroll = shell::WindowRegistry::get<payroll::TBordroFor>(u"BordroFor"_qs);
    auto* card = shell::WindowRegistry::get<Tozluk>(u"ozluk"_qs);
    ASSERT_TRUE(sgk && payroll && card);
    sgk->setHeader(sgk::TebeyannameF::Header::Person);
    sgk->setPersonLines(u"eski adres"_qs, u"eski kişi"_qs);
    sgk->show();

    // "Bordroya Bak": the payroll window with the working month's rows.
    sgk->findChild<QPushButton*>(u"Button3"_qs)->click();
    EXPECT_TRUE(payroll->isVisible());
    EXPECT_EQ(payroll->findChild<QTableView*>(u"hizligir"_qs)->model()->rowCount(), 2);
    payroll->hide();
    EXPECT_TRUE(sgk->isVisible());

    // "Personel Seç": the card; hiding it brings back the SGK window with the card's person.
    sgk->findChild<QPushButton*>(u"Button1"_qs)->click();
    EXPECT_TRUE(card->isVisible());
    ASSERT_TRUE(card->showPerson(ayse));
    card->hide();
    EXPECT_TRUE(sgk->isVisible());
    const Row picked(card->row());
    EXPECT_EQ(sgk->findChild<QLineEdit*>(u"Edit1"_qs)->text().toStdString(), sgk::addressLine(picked).toStdString());
    EXPECT_EQ(sgk->findChild<QLineEdit*>(u"Edit2"_qs)->text().toStdString(), sgk::personLine(picked).toStdString());
    EXPECT_TRUE(sgk->findChild<QLineEdit*>(u"Edit2"_qs)->text().contains(u"Ayşe"_qs));
    // Once the SGK window is hidden, hiding the card no longer brings it back.
    sgk->hide();
    card->show();
    card->hide();
    EXPECT_FALSE(sgk->isVisible());
    expectIntact(Conn::Company);
}
#endif

} // namespace
} // namespace velmora::test

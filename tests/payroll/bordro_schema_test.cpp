/*
 * Holds the bordro table to its fixed layout and to the field lists that tie structs to columns.
 * One test pins column positions, one checks the registration for company files, one sends a full
 * input and result through a real database file, and the last looks for missing or repeated
 * columns. The round trip follows the order of a real run: inputs are inserted first, then the
 * results are stored over the same row.
 */
#include "common/database.h"
#include "common/row_store.h"
#include "payroll/bordro_schema.h"

#include "test_support.h"

#include <QTemporaryDir>

using namespace velmora;

TEST(BordroSchema, ColumnsInTheirFixedOrder)
{
    const TableDef t = payroll::bordroTable();
    // An ASSERT, because the loop below indexes up to column 108 and would read past the end of a
    // shorter list.
    ASSERT_EQ(t.columns.size(), 108u);
    // The payroll history's union of total rows addresses columns by position.
    const std::pair<int, const char*> positions[] = {
        {1, "bid"}, {3, "bordro_ay"}, {13, "brut_ucreti"}, {31, "ozel_indirim"}, {43, "net_ucret"},
        {58, "not"}, {63, "kes1"}, {79, "net_hakedis"}, {90, "bos_integ3"}, {108, "tesvik_DV"}};
    // Positions count from 1, as in a SQL column list, hence the minus one: bordro_ay at 3 is
    // columns[2].
    for (const auto& [position, name] : positions)
        EXPECT_EQ(t.columns[position - 1].name, QString::fromLatin1(name)) << position;
    EXPECT_TRUE(t.columns[0].primaryKey && t.columns[0].autoIncrement);
    EXPECT_EQ(t.column(QStringLiteral("bordro_ay"))->width, 10);
    EXPECT_EQ(t.column(QStringLiteral("net_hakedis"))->type, ColumnType::Money);
    EXPECT_EQ(t.column(QStringLiteral("giris_tarihi"))->type, ColumnType::Date);
}

TEST(BordroSchema, RegisteredForCompanyFiles)
{
    payroll::registerBordroTable();
    const TableDef* t = SchemaRegistry::instance().find(DbKind::Company, QStringLiteral("bordro"));
    // The pointer is used on the next line, so a missing registration has to stop the test here.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->columns.size(), 108u);
}

// One full row through the file: every member the computation reads and every member it
// stores comes back from its own column. Values are binary fractions, exact after rounding.
TEST(BordroSchema, InputAndResultRoundTripThroughTheTable)
{
    QTemporaryDir dir;
    // A registry of its own keeps the file down to this one table, whatever other tests have put
    // into the shared instance.
    SchemaRegistry reg;
    reg.add(DbKind::Company, payroll::bordroTable());
    ScopedDatabase file(dir.filePath(QStringLiteral("b.db")), std::nullopt, OpenMode::CreateIfMissing);
    QSqlDatabase db = file.db();
    ensureSchema(db, DbKind::Company, reg);

    payroll::BordroInput in;
    // Nearly all neighbouring members get different values, so that two swapped columns show up as
    // a difference. Zero is avoided because an unwritten column could read back as 0 too.
    in.calis_gun = 27.5;
    in.isgunu = 22;
    in.yillik_izinli_gun = 3;
    in.brut_ucreti = 30000.25;
    in.brut_hakedis = 27500.5;
    in.yevmiye = 1000.75;
    in.mesai_tutari = 1500.5;
    in.izinodemesi = 250.25;
    in.ikramiye = 5000.5;
    in.aile_yardimi = 100.25;
    in.is_riski = 200.5;
    in.yol_parasi = 300.75;
    in.yakacak_parasi = 400.25;
    in.cocuk_yardimi = 500.5;
    in.kes3 = 600.75;
    in.bos_tutar3 = 700.25;
    in.ilave_ucret = 800.5;
    in.cocuk_sayisi = 2;
    in.bos_tutar2 = 1;
    in.tehlike_derecesi = 4;
    in.SSKbelgeturu = QStringLiteral("02");
    in.emekli = QStringLiteral("E");
    in.sakat = 2;
    in.bos_integ3 = 3;
    in.sendika_aidati = 150.25;
    in.sendika_yap = QStringLiteral("1");
    in.onceki_aylarGVmatrahi = 120000.5;
    in.onceki_aylarNETtoplami = 90000.25;
    in.ozel_indirim = 17002.5;
    in.agi_oran = 0.5;
    in.agi_gelir_vergisi = 123.25;
    in.asgari_gecim_indirimi = 321.5;
    // A negative amount has to keep its sign through the money column.
    in.asgari_gecim_onceki_ay = -12.75;
    in.ucret_bruttenmi = QStringLiteral("H");
    in.sicil_net_ucret = 25000.5;
    in.kes1 = 1;
    in.kes2 = 99.75;
    in.bes_oran = 3;
    in.bes_sabit_tutar = 250.5;

    payroll::BordroResult out;
    // The gross figures repeat the input's values, while kes1, for one, differs (1 going in,
    // 7575.25 coming out), which shows the result landing on top of the input.
    out.brut_ucreti = 30000.25;
    out.brut_hakedis = 27500.5;
    out.toplam_brut_ucret = 35000.75;
    out.ssk_gun = 28;
    out.ssk_matrahi = 33000.25;
    out.ssk_isci = 2310.5;
    out.ssk_isveren = 5000.75;
    out.issiz_isci = 330.25;
    out.issiz_isveren = 660.5;
    out.ssk_isci_toplami = 2640.75;
    out.sos_guv_dest_prim = 2475.25;
    out.sos_guv_dest_isveren = 7425.5;
    out.ssk_toplami = 8000.75;
    out.ucretliizin = 250.25;
    out.sakatlik_indirimi = 4000.5;
    out.ozel_indirim = 17002.5;
    out.asgari_gecim_onceki_ay = 2550.25;
    out.gv_matrahi = 30000.5;
    out.gelir_vergisi = 4500.75;
    out.agi_gelir_vergisi = 0.25;
    out.asgari_gecim_indirimi = 0.5;
    out.net_gelir_vergisi = 1950.5;
    out.damga_vergisi = 100.25;
    out.kesinti_toplami = 4700.5;
    out.net_hakedis = 30300.25;
    out.net_ucret = 30300.25;
    out.avans_kesintisi = 1000.5;
    out.kes1 = 7575.25;
    out.bes_tutar = 900.75;
    out.odenecek = 20800.5;
    out.yevmiye = 1000.75;

    // The run writes the row's input columns, then the computation's results over them.
    Row row = toRow(in, payroll::bordroInputFields());
    // The code belongs to neither struct here; it is read back at the end to show that storing the
    // results leaves other columns alone.
    row.set(QStringLiteral("personel_kodu"), QStringLiteral("P001"));
    RowStore store(db, payroll::bordroTable());
    const qint64 id = store.insert(row);
    Row results;
    payroll::storeResult(out, results);
    // The results are built in a fresh Row, so the id has to be added for update() to find the
    // inserted row.
    results.set(QStringLiteral("bid"), id);
    ASSERT_TRUE(store.update(results));

    const Row back = *store.load(id);
    const payroll::BordroInput inBack = payroll::bordroInput(back);
    // The stored results replace the input columns they share with the row as it was read.
    const payroll::BordroInput inExpected = [&] {
        // Eight columns are shared by both structs. After the update they hold the result, so kes1
        // is expected as 7575.25 and asgari_gecim_onceki_ay as 2550.25 instead of -12.75.
        payroll::BordroInput e = in;
        e.brut_ucreti = out.brut_ucreti;
        e.brut_hakedis = out.brut_hakedis;
        e.yevmiye = out.yevmiye;
        e.ozel_indirim = out.ozel_indirim;
        e.kes1 = out.kes1;
        e.agi_gelir_vergisi = out.agi_gelir_vergisi;
        e.asgari_gecim_indirimi = out.asgari_gecim_indirimi;
        e.asgari_gecim_onceki_ay = out.asgari_gecim_onceki_ay;
        return e;
    }();
    EXPECT_TRUE(inBack == inExpected);
    EXPECT_TRUE(fromRow<payroll::BordroResult>(back, payroll::bordroResultFields()) == out);
    EXPECT_EQ(back.text(QStringLiteral("personel_kodu")), QStringLiteral("P001"));

    // An empty working-days column reads as "not given", not as 0.
    store.update(Row{{QStringLiteral("bid"), id}, {QStringLiteral("isgunu"), QVariant()}});
    // The member is optional, which lets the computation tell an empty cell from a typed 0.
    EXPECT_FALSE(payroll::bordroInput(*store.load(id)).isgunu.has_value());
}

TEST(BordroSchema, EveryMemberColumnIsDeclaredOnce)
{
    const TableDef t = payroll::bordroTable();
    // Names already met in the table; a column declared twice is found at its second appearance.
    QStringList seen;
    for (const auto& f : payroll::bordroInputFields())
        EXPECT_NE(t.column(f.column), nullptr) << f.column.toStdString();
    for (const auto& f : payroll::bordroResultFields())
        EXPECT_NE(t.column(f.column), nullptr) << f.column.toStdString();
    for (const auto& c : t.columns) {
        EXPECT_FALSE(seen.contains(c.name)) << c.name.toStdString();
        seen << c.name;
    }
    // The counts are pinned so that a field added to or dropped from either list fails here. The
    // round trip above lists its values by hand and has to be extended along with them.
    EXPECT_EQ(payroll::bordroInputFields().size(), 40u);
    EXPECT_EQ(payroll::bordroResultFields().size(), 31u);
}

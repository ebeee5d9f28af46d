/*
 * Builds the column layouts of the workplace, department, duty, union, union member and profession
 * tables and hands them to the schema registry. Each builder takes its table name from defs and
 * pushes the columns one after another. The public accessors keep the result of one builder call
 * apiece, so the stores and registerPersonnelDefinitionTables work from the same objects. The
 * database kind of a table is chosen only when it is registered; the layouts do not carry it.
 */
#include "personnel/definitions_schema.h"

#include "common/schema.h"

namespace velmora {

namespace {

using namespace col;

TableDef isyeriTable()
{
    // Only the table name is given here. The reference c stands for t.columns, so each push below
    // lands in the table returned at the end.
    TableDef t{defs::workplaces, {}, {}, {}};
    auto& c = t.columns;
    c.push_back(autoKey(QStringLiteral("bid")));
    c.push_back(text(QStringLiteral("anaisyeri"), 20));
    // QStringLiteral takes only a literal written in place, so names that come from a loop go
    // through fromLatin1 and must stay plain Latin-1 text.
    for (const char* n : {"altisyeri1", "altisyeri2", "altisyeri3", "aciklama"})
        c.push_back(text(QString::fromLatin1(n), 20));
    c.push_back(dateTime(QStringLiteral("islemtarihi")));
    c.push_back(text(QStringLiteral("kullanici"), 20));
    c.push_back(text(QStringLiteral("sskno"), 40));
    // The nine widths add up to 1+4+2+2+7+3+2+2+3 = 26 characters, inside the 40 of sskno, which
    // is a column of its own.
    const struct { const char* name; int width; } parts[] = {
        {"sskM", 1}, {"sskISKOLU", 4}, {"sskUNITEY", 2}, {"sskUNITEE", 2}, {"sskISYERISIRA", 7},
        {"sskILKODU", 3}, {"sskILCE", 2}, {"sskKONTROL", 2}, {"sskARACI", 3}};
    for (const auto& p : parts)
        c.push_back(text(QString::fromLatin1(p.name), p.width));
    // The credentials are stored enciphered, which is longer than what was typed.
    for (const char* n : {"eBeyanKullaniciKodu", "eBeyanIsyeriKod", "eBeyanSistemSifresi", "eBeyanIsyeriSifre"})
        c.push_back(text(QString::fromLatin1(n)));
    c.push_back(text(QStringLiteral("MuhIsyeriSubeKodu"), 10));
    c.push_back(text(QStringLiteral("Adres"), 120));
    c.push_back(text(QStringLiteral("Adres2"), 120));
    c.push_back(text(QStringLiteral("Ticaret_Sicil_No"), 10));
    c.push_back(text(QStringLiteral("Ticaret_Sicil_Mudurlugu"), 100));
    c.push_back(text(QStringLiteral("NACE_Faaliyet_Kodu"), 20));
    c.push_back(text(QStringLiteral("Isyeri_Adres_No"), 20));
    c.push_back(text(QStringLiteral("Mulkiyet_Durumu"), 10));
    // Manufacturing for the five-point incentive: empty as the company, "E" yes, "H" no.
    c.push_back(text(QStringLiteral("imalat"), 1));
    return t;
}

TableDef bolumTable()
{
    TableDef t{defs::departments, {}, {}, {}};
    auto& c = t.columns;
    c.push_back(autoKey(QStringLiteral("bid")));
    // NameListWindow limits its name and description boxes to 20 characters as well, the width of
    // anabolum and aciklama here; a change of width has to be made in both places.
    for (const char* n : {"anabolum", "aciklama", "altbolum1", "altbolum2", "altbolum3"})
        c.push_back(text(QString::fromLatin1(n), 20));
    c.push_back(dateTime(QStringLiteral("islemtarihi")));
    c.push_back(text(QStringLiteral("kullanici"), 30));
    return t;
}

TableDef gorevTable()
{
    TableDef t{defs::duties, {}, {}, {}};
    auto& c = t.columns;
    c.push_back(autoKey(QStringLiteral("gid")));
    // gorev is both the table and its name column, as dutyList expects. The 20 character limit of
    // NameListWindow covers gorev and aciklama here too.
    for (const char* n : {"gorev", "aciklama", "anabolum", "altbolum1", "altbolum2", "altbolum3"})
        c.push_back(text(QString::fromLatin1(n), 20));
    c.push_back(dateTime(QStringLiteral("islemtarihi")));
    c.push_back(text(QStringLiteral("kullanici"), 20));
    return t;
}

TableDef sendikaTable()
{
    TableDef t{defs::unions, {}, {}, {}};
    auto& c = t.columns;
    c.push_back(autoKey(QStringLiteral("sid")));
    c.push_back(text(QStringLiteral("sendika_kodu"), 30));
    c.push_back(text(QStringLiteral("sendika_adi"), 50));
    for (const char* n : {"kesinti_tutari", "kesinti_orani", "kesinti_saat", "kesinti_cal_saati"})
        c.push_back(real(QString::fromLatin1(n)));
    c.push_back(text(QStringLiteral("kesinti_sekli"), 30));
    c.push_back(text(QStringLiteral("vergi_muaf"), 1));
    for (const char* n : {"bos_1", "bos_2", "bos_3", "bos_4"})
        c.push_back(text(QString::fromLatin1(n), 30));
    for (const char* n : {"bos_11", "bos_12", "bos_13", "bos_14"})
        c.push_back(real(QString::fromLatin1(n)));
    c.push_back(integer(QStringLiteral("bos_21")));
    return t;
}

TableDef sendikalilarTable()
{
    TableDef t{defs::unionMembers, {}, {}, {}};
    auto& c = t.columns;
    c.push_back(autoKey(QStringLiteral("ssid")));
    for (const char* n : {"sperkodu", "sadi", "ssoyadi", "sendika_kodu"})
        c.push_back(text(QString::fromLatin1(n), 30));
    c.push_back(text(QStringLiteral("sendika_adi"), 50));
    c.push_back(text(QStringLiteral("skesinti_sekli"), 30));
    // Close to the columns of sendika but not spelled alike: kesinti_orani there is kesinti_oran
    // here, and kesinti_sekli is skesinti_sekli. Copying between the two tables by equal column
    // names would miss these.
    for (const char* n : {"kesinti_tutari", "kesinti_oran", "kesinti_saat", "kesinti_yap_saat"})
        c.push_back(real(QString::fromLatin1(n)));
    c.push_back(text(QStringLiteral("vergi_muaf"), 1));
    c.push_back(text(QStringLiteral("bos_1"), 30));
    c.push_back(text(QStringLiteral("bos_2"), 30));
    c.push_back(real(QStringLiteral("bos_11")));
    c.push_back(real(QStringLiteral("bos_12")));
    c.push_back(integer(QStringLiteral("bos_21")));
    // The payroll finds a member by personnel code every month.
    t.indexes.push_back(IndexDef{{QStringLiteral("sperkodu")}, false, {}});
    return t;
}

TableDef meslekTable()
{
    TableDef t{defs::professions, {}, {}, {}};
    auto& c = t.columns;
    c.push_back(autoKey(QStringLiteral("ID")));
    c.push_back(text(QStringLiteral("meslek_kodu"), 15));
    c.push_back(text(QStringLiteral("meslek_adi"), 255));
    c.push_back(text(QStringLiteral("meslek_ana"), 255));
    return t;
}

} // namespace

// The static is built on the first call and lives until the program ends, so callers may hold the
// reference. The accessors below work the same way.
const TableDef& workplaceTable() { static const TableDef t = isyeriTable(); return t; }
const TableDef& departmentTable() { static const TableDef t = bolumTable(); return t; }
const TableDef& dutyTable() { static const TableDef t = gorevTable(); return t; }
const TableDef& unionTable() { static const TableDef t = sendikaTable(); return t; }
const TableDef& unionMemberTable() { static const TableDef t = sendikalilarTable(); return t; }
const TableDef& professionTable() { static const TableDef t = meslekTable(); return t; }

void registerPersonnelDefinitionTables()
{
    auto& reg = SchemaRegistry::instance();
    reg.add(DbKind::Company, workplaceTable());
    reg.add(DbKind::Company, departmentTable());
    reg.add(DbKind::Company, dutyTable());
    reg.add(DbKind::Company, unionTable());
    reg.add(DbKind::Company, unionMemberTable());
    // The one table here outside the company database: its window reads it through Conn::Meslek,
    // so it has to be declared for that file.
    reg.add(DbKind::Meslek, professionTable());
}

} // namespace velmora

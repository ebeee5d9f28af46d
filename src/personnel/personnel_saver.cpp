#include "personnel/personnel_saver.h"

#include "common/database.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "common/schema.h"
#include <QSqlRecord>
#include "common/turkish_text.h"
#include "personnel/identity_number.h"
#include "personnel/pers_schema.h"

#include <QSet>

namespace velmora {

namespace {

// The monthly tables whose rows keep a person from being deleted.
const QStringList kMonthlyTables{QStringLiteral("aypuantaj"), QStringLiteral("bordro"), QStringLiteral("perscari")};
// Columns that carry a person's code in other company tables.
const QStringList kCodeColumns{QStringLiteral("personel_kodu"), QStringLiteral("perkod"),
                               QStringLiteral("sperkodu"), QStringLiteral("pkod")};

bool yearInRange(const QDate& d) { return d.year() >= 1980 && d.year() <= 2049; }

QVariant stored(const ColumnDef& c, const PersonRow& row)
{
    if (row.isEmpty(c.name))
        return QVariant();
    const QVariant v = row.value(c.name);
    switch (c.type) {
    case ColumnType::Date:
        return dateValue(row.date(c.name));
    case ColumnType::DateTime:
        return dateTimeValue(v.toDateTime());
    case ColumnType::Money:
        return moneyValue(v.toDouble());
    case ColumnType::Real:
        return v.toDouble();
    case ColumnType::Integer:
        return v.toLongLong();
    case ColumnType::Blob:
        return v.toByteArray();
    case ColumnType::Flag:
    case ColumnType::Text:
        break;
    }
    return v.toString();
}

QVariant loaded(const ColumnDef& c, const QVariant& v)
{
    if (v.isNull())
        return QVariant();
    switch (c.type) {
    case ColumnType::Date:
        return dateFrom(v);
    case ColumnType::Money:
    case ColumnType::Real:
        return v.toDouble();
    case ColumnType::Integer:
        return v.toInt();
    default:
        return v;
    }
}

// Declared company tables present in the file that have `column`.
QStringList tablesWith(const QSqlDatabase& db, const QString& column, const QStringList& only = {})
{
    const QStringList present = presentTables(db);
    QStringList out;
    for (const TableDef* t : SchemaRegistry::instance().tables(DbKind::Company)) {
        if (!only.isEmpty() && !only.contains(t->name, Qt::CaseInsensitive))
            continue;
        if (t->name.compare(pers::table, Qt::CaseInsensitive) == 0 || !t->column(column))
            continue;
        if (present.contains(t->name, Qt::CaseInsensitive) && presentColumns(db, t->name).contains(column, Qt::CaseInsensitive))
            out << t->name;
    }
    return out;
}

} // namespace

PersonnelSaver::PersonnelSaver(QSqlDatabase db, ParamsLoader loader)
    : m_db(std::move(db)), m_loader(std::move(loader))
{
}

QString PersonnelSaver::codeForNumber(int number)
{
    return QStringLiteral("P") + QString::number(number).rightJustified(3, QLatin1Char('0'));
}

int PersonnelSaver::nextNumber() const
{
    return scalar(m_db, QStringLiteral("SELECT MAX(perno) AS buyukperno FROM pers")).toInt() + 1;
}

PersonRow PersonnelSaver::newRow(bool suppliedCode) const
{
    PersonRow row;
    const int n = nextNumber();
    row.set(QStringLiteral("perno"), n);
    if (!suppliedCode)
        row.set(QStringLiteral("pkod"), codeForNumber(n));
    row.set(QStringLiteral("mesai_katsay_plan"), 1.5);
    row.set(QStringLiteral("diger"), QStringLiteral("E"));
    return row;
}

bool PersonnelSaver::refuse(const char* message)
{
    prompter().warning(QString::fromUtf8(message));
    return false;
}

bool PersonnelSaver::beforePost(PersonRow& row, bool isNew)
{
    if (row.isEmpty(pers::bruttenmi))
        row.set(pers::bruttenmi, QStringLiteral("E"));
    const QString tc = row.text(QStringLiteral("tckimlik"));
    if (row.text(QStringLiteral("sskno")).size() < 2 && tc.size() > 1)
        row.set(QStringLiteral("sskno"), tc);
    const std::optional<PayrollParams> params =
        row.text(pers::bruttenmi) == QLatin1String("B") || row.isEmpty(pers::brut) ? monthParams() : std::nullopt;
    if (row.text(pers::bruttenmi) == QLatin1String("B") && params)
        row.set(pers::brut, params->asgariucret);
    // A retired person pays the social-security support premium: document type "02".
    const QString belge = row.text(pers::belgeTuru);
    if (row.text(pers::emekli) == QLatin1String("E") && (belge == QLatin1String("01") || belge == QLatin1String("00")))
        row.set(pers::belgeTuru, QStringLiteral("02"));
    row.set(pers::emekli, row.text(pers::belgeTuru) == QLatin1String("02") ? QStringLiteral("E") : QStringLiteral("H"));

    if (row.isEmpty(QStringLiteral("pkod")))
        return refuse(persmsg::KodBos);
    if (row.isEmpty(QStringLiteral("adi")))
        return refuse(persmsg::AdBos);
    if (row.isEmpty(QStringLiteral("soyadi")))
        return refuse(persmsg::SoyadBos);

    if (row.isEmpty(pers::brut)) {
        if (!row.isEmpty(pers::gunluk))
            row.set(pers::brut, R2(row.number(pers::gunluk) * 30));
        else if (params)
            row.set(pers::brut, params->asgariucret);
    }
    const bool daily = row.text(pers::gunluktenmi) == QLatin1String("E");
    if (row.number(pers::gunluk) == 0 && daily && row.number(pers::brut) > 0)
        row.set(pers::gunluk, row.number(pers::brut) / 30);
    if (row.isEmpty(pers::gunluk) && daily)
        return refuse(persmsg::GunlukBos);
    if (row.isEmpty(QStringLiteral("ilavenetucret")) && row.text(QStringLiteral("ilevenetgunlukmu")) == QLatin1String("E"))
        return refuse(persmsg::IlaveBos);
    const QDate giris = row.date(QStringLiteral("giris_tarihi"));
    if (!giris.isValid())
        return refuse(persmsg::GirisBos);
    // A date outside the years the program works with is a typing slip: refused, never replaced.
    if (!yearInRange(giris))
        return refuse(persmsg::GirisHatali);
    const QDate cikis = row.date(QStringLiteral("cikis_tarihi"));
    if (cikis.isValid() && !yearInRange(cikis))
        return refuse(persmsg::CikisHatali);

    if (isNew) {
        const int perno = row.value(QStringLiteral("perno")).toInt();
        const QString code = TrLowerCase(row.pkod());
        QSqlQuery q = exec(m_db, QStringLiteral("SELECT pid, perno, pkod FROM pers"));
        bool numberUsed = false, codeUsed = false;
        while (q.next()) {
            if (row.pid() > 0 && q.value(0).toInt() == row.pid())
                continue;
            numberUsed = numberUsed || (!q.value(1).isNull() && q.value(1).toInt() == perno);
            codeUsed = codeUsed || TrLowerCase(q.value(2).toString()) == code;
        }
        if (numberUsed) {
            prompter().warning(QString::number(perno) + QStringLiteral(" personel numarası başka personelde kullanılmış!")
                               + QStringLiteral("\n\r") + QStringLiteral("Lütfen personel numarasını değiştirerek kayıt edin!"));
            row.set(QStringLiteral("perno"), perno + 1);
            return false;
        }
        if (codeUsed) {
            prompter().warning(row.pkod() + QStringLiteral(" personel kodu başka personelde kullanılmış!")
                               + QStringLiteral("\n\r") + QStringLiteral("Lütfen personel kodunu değiştirerek kayıt edin!"));
            return false;
        }
    }
    return true;
}

bool PersonnelSaver::post(PersonRow& row, bool isNew)
{
    if (!isNew && row.pid() > 0) {
        // A changed code must stay unique like a new one, whatever its case.
        const QString old = scalar(m_db, QStringLiteral("SELECT pkod FROM pers WHERE pid = ?"), {row.pid()}).toString();
        if (old != row.pkod() && !row.pkod().isEmpty()) {
            QSqlQuery q = exec(m_db, QStringLiteral("SELECT pkod FROM pers WHERE pid <> ?"), {row.pid()});
            while (q.next())
                if (TrLowerCase(q.value(0).toString()) == TrLowerCase(row.pkod())) {
                    prompter().warning(row.pkod() + QStringLiteral(" personel kodu başka personelde kullanılmış!")
                                       + QStringLiteral("\n\r") + QStringLiteral("Lütfen personel kodunu değiştirerek kayıt edin!"));
                    return false;
                }
        }
    }
    if (!beforePost(row, isNew))
        return false;
    write(row, isNew);
    return true;
}

void PersonnelSaver::write(PersonRow& row, bool isNew)
{
    const TableDef* def = SchemaRegistry::instance().find(DbKind::Company, pers::table);
    if (!def)
        throw DbError(QStringLiteral("pers tablosu tanımlı değil"));
    QStringList names;
    QVariantList values;
    for (const auto& c : def->columns) {
        if (c.name == QLatin1String("pid") || !row.values.contains(c.name))
            continue;
        names << quoteIdent(c.name);
        values << stored(c, row);
    }
    const bool insert = isNew || row.pid() <= 0;
    Transaction tx(m_db);
    if (insert) {
        QStringList marks;
        for (int k = 0; k < names.size(); ++k)
            marks << QStringLiteral("?");
        QSqlQuery q = exec(m_db, QStringLiteral("INSERT INTO pers (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))), values);
        row.set(QStringLiteral("pid"), q.lastInsertId().toInt());
    } else {
        const QString old = scalar(m_db, QStringLiteral("SELECT pkod FROM pers WHERE pid = ?"), {row.pid()}).toString();
        if (!names.isEmpty()) {
            QStringList sets;
            for (const auto& n : names)
                sets << n + QStringLiteral(" = ?");
            values << row.pid();
            exec(m_db, QStringLiteral("UPDATE pers SET %1 WHERE pid = ?").arg(sets.join(QLatin1Char(','))), values);
        }
        // Children, documents and monthly rows follow the person to the new code.
        if (row.values.contains(QStringLiteral("pkod")) && !old.isEmpty() && old != row.pkod()) {
            for (const QString& column : kCodeColumns)
                for (const QString& table : tablesWith(m_db, column))
                    exec(m_db, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                                   .arg(declaredTable(DbKind::Company, table), declaredColumn(DbKind::Company, table, column)),
                         {row.pkod(), old});
        }
    }
    tx.commit();
}

void PersonnelSaver::checkIdentityDigits(const PersonRow& row)
{
    const IdentityCheck r = checkIdentityNumber(row.text(QStringLiteral("tckimlik")));
    if (r == IdentityCheck::LastDigit || r == IdentityCheck::TenthDigit)
        prompter().info(QString::fromUtf8(kMsgTcHatali));
}

void PersonnelSaver::checkIdentityDuplicates(const PersonRow& row)
{
    const QString tc = row.text(QStringLiteral("tckimlik")).trimmed();
    if (tc.isEmpty())
        return; // an empty number is no identity to compare
    QString names, codes;
    QSqlQuery q = exec(m_db, QStringLiteral("SELECT pid, adi, soyadi, pkod FROM pers WHERE tckimlik = ? ORDER BY pkod"), {tc});
    while (q.next()) {
        if (q.value(0).toInt() == row.pid())
            continue;
        names += q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString() + QStringLiteral(" - ");
        codes += q.value(3).toString() + QStringLiteral(" - ");
    }
    if (names.isEmpty())
        return;
    const QString nl = QStringLiteral("\n\r");
    prompter().info(tc + QStringLiteral(" TC kimlik numarası daha önce,") + nl + names + nl + QStringLiteral("isimleri ile ve") + nl
                    + codes + nl + QStringLiteral("personel kodları ile") + nl + QStringLiteral("sicil kayıtları yapılmıştır!"));
}

bool PersonnelSaver::codeOrNumberInUse(PersonRow& row)
{
    int perno = row.value(QStringLiteral("perno")).toInt();
    if (scalar(m_db, QStringLiteral("SELECT count(*) FROM pers WHERE perno = ?"), {perno}).toInt() > 0) {
        ++perno;
        row.set(QStringLiteral("perno"), perno);
    }
    const int clashes = scalar(m_db, QStringLiteral("SELECT count(*) FROM pers WHERE pkod = ? OR perno = ?"), {row.pkod(), perno}).toInt();
    if (clashes == 0)
        return false;
    if (prompter().yesNo(QString::fromUtf8(persmsg::KodNoKullanimda)) == Answer::Yes && showClashReport)
        showClashReport(row.pkod(), perno);
    return true;
}

SaveResult PersonnelSaver::save(PersonRow& row, bool isNew, bool modified, const SaveOptions& options)
{
    if (options.identityValidity)
        checkIdentityDigits(row);
    const QString law = row.text(pers::kanunNo);
    if (row.text(pers::belgeTuru) == QLatin1String("02") && law != QLatin1String("00000") && law != QLatin1String("15510")) {
        if (prompter().yesNoCancel(QString::fromUtf8(persmsg::SgdpKanun)) == Answer::Yes)
            row.set(pers::kanunNo, QStringLiteral("00000"));
    }
    if (row.isEmpty(pers::bruttenmi))
        row.set(pers::bruttenmi, QStringLiteral("E"));
    if (row.isEmpty(pers::gunluktenmi))
        row.set(pers::gunluktenmi, QStringLiteral("H"));
    std::optional<PayrollParams> params = monthParams();
    if (row.text(pers::bruttenmi) == QLatin1String("B") && params && toKurus(row.number(pers::brut)) != toKurus(params->asgariucret))
        row.set(pers::brut, params->asgariucret);
    const double daily = row.number(pers::gunluk);
    if (daily > 0 && row.text(pers::gunluktenmi) == QLatin1String("E")) {
        if (row.number(pers::brut) < 1)
            row.set(pers::brut, R2(daily * 30));
        if (isNetWage(row)) {
            if (row.number(pers::brut) >= 1)
                row.set(pers::net, R2(daily * 30));
            else if (params)
                GunlukBul(row, *params);
        }
    }
    if (row.number(pers::brut) < 1 && params)
        BrutBul(row, *params);
    if (isNew && options.duplicateCheck && codeOrNumberInUse(row)) {
        prompter().warning(QString::fromUtf8(persmsg::KayitBasarisiz));
        return SaveResult::Refused;
    }
    if (!isNew && !modified)
        return SaveResult::Unchanged;
    if (row.number(pers::brut) < 1) {
        if (daily > 0)
            row.set(pers::brut, R2(daily * 30));
        else if (params)
            row.set(pers::brut, params->asgariucret);
    }
    if (row.isEmpty(pers::net) && isNetWage(row)) {
        prompter().warning(QString::fromUtf8(persmsg::NetBos));
        return SaveResult::Refused;
    }
    if (params) {
        const QString question = wageLevelQuestion(wageLevel(row.number(pers::brut), *params));
        if (!question.isEmpty() && prompter().yesNoCancel(question) != Answer::Yes)
            return SaveResult::Declined;
    }
    if (!post(row, isNew))
        return SaveResult::Refused;
    if (options.identityDuplicate)
        checkIdentityDuplicates(row);
    return SaveResult::Saved;
}

PersonRow PersonnelSaver::load(int pid) const
{
    PersonRow row;
    const TableDef* def = SchemaRegistry::instance().find(DbKind::Company, pers::table);
    QSqlQuery q = exec(m_db, QStringLiteral("SELECT * FROM pers WHERE pid = ?"), {pid});
    if (!q.next() || !def)
        return row;
    const QSqlRecord rec = q.record();
    for (const auto& c : def->columns) {
        const int i = rec.indexOf(c.name);
        if (i >= 0)
            row.set(c.name, loaded(c, q.value(i)));
    }
    return row;
}

bool PersonnelSaver::remove(int pid)
{
    const QString code = scalar(m_db, QStringLiteral("SELECT pkod FROM pers WHERE pid = ?"), {pid}).toString();
    if (!code.isEmpty()) {
        for (const QString& table : tablesWith(m_db, QStringLiteral("personel_kodu"), kMonthlyTables)) {
            const QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                                    .arg(declaredTable(DbKind::Company, table),
                                         declaredColumn(DbKind::Company, table, QStringLiteral("personel_kodu")));
            if (scalar(m_db, sql, {code}).toInt() > 0)
                return refuse(persmsg::AylikKayitVar);
        }
    }
    Transaction tx(m_db);
    if (!code.isEmpty()) {
        exec(m_db, QStringLiteral("DELETE FROM cocuk WHERE perkod = ?"), {code});
        exec(m_db, QStringLiteral("DELETE FROM evraklar WHERE pkod = ?"), {code});
    }
    exec(m_db, QStringLiteral("DELETE FROM pers WHERE pid = ?"), {pid});
    tx.commit();
    return true;
}

bool PersonnelSaver::changeCode(int pid, const QString& newCode)
{
    PersonRow row = load(pid);
    if (row.pid() <= 0)
        return false;
    row.set(QStringLiteral("pkod"), newCode.trimmed());
    return post(row, false);
}

} // namespace velmora

#include "common/session.h"
#include "rates/month_params.h"

namespace velmora {
std::optional<PayrollParams> workingMonthParams()
{
    const WorkingPeriod month = session().period();
    if (!month.isValid())
        return std::nullopt;
    const rates::MonthParams m = rates::loadPayrollParams(month);
    if (!m.ok())
        return std::nullopt;
    return m.params();
}
} // namespace velmora

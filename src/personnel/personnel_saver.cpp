#include "personnel/personnel_saver.h"
#include "personnel/later_months.h"

#include "common/loaded_rows.h"

#include "common/database.h"
#include "common/leave_code_change.h"
#include "common/prompter.h"
#include "common/record_edit.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "common/schema.h"
#include "common/turkish_text.h"
#include "personnel/identity_number.h"
#include "personnel/pers_schema.h"
#include "personnel/person_rules.h"

#include <QDir>
#include <memory>
#include <algorithm>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace velmora {

namespace {

// Columns that carry a person's code in other company tables.
const QStringList& kCodeColumns = personCodeColumns();

bool yearInRange(const QDate& d) { return d.year() >= 1980 && d.year() <= 2049; }

// registerRowsGoingWithCard: table (lower case) -> the column of the person's code.
QHash<QString, QString>& rowsGoingWithCard()
{
    static QHash<QString, QString> tables;
    return tables;
}

const TableDef& declaredTableDef(const QString& name)
{
    const TableDef* def = SchemaRegistry::instance().find(DbKind::Company, name);
    if (!def)
        throw DbError(QStringLiteral("%1 tablosu tanımlı değil").arg(name));
    return *def;
}

RowStore persStore(const QSqlDatabase& db) { return RowStore(db, declaredTableDef(pers::table)); }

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

RowStore& PersonnelSaver::store() const
{
    if (!m_store)
        m_store.emplace(persStore(m_db));
    return *m_store;
}

const PersonnelSaver::KeyIndex& PersonnelSaver::keys() const
{
    const RowStore& s = store();
    // Two statements: alone, each is answered from the b-tree without visiting every row.
    const qint64 rows = scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(s.tableSql())).toLongLong();
    const QVariant highest = scalar(m_db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(s.columnSql(QStringLiteral("pid")), s.tableSql()));
    const qint64 maxPid = highest.isNull() ? 0 : highest.toLongLong();
    if (rows == m_keys.rows && maxPid == m_keys.maxPid)
        return m_keys;
    m_keys = KeyIndex{rows, maxPid, {}, {}};
    QSqlQuery q = exec(m_db, QStringLiteral("SELECT %1, %2, %3 FROM %4")
                                 .arg(s.columnSql(QStringLiteral("pid")), s.columnSql(QStringLiteral("perno")),
                                      s.columnSql(QStringLiteral("pkod")), s.tableSql()));
    while (q.next()) {
        const int pid = q.value(0).toInt();
        if (!q.value(1).isNull())
            m_keys.numbers.insert(q.value(1).toInt(), pid);
        m_keys.codes.insert(TrLowerCase(q.value(2).toString()), pid);
    }
    return m_keys;
}

void PersonnelSaver::forget(int pid, const QString& code, int perno) const
{
    m_keys.codes.remove(TrLowerCase(code), pid);
    m_keys.numbers.remove(perno, pid);
}

void PersonnelSaver::remember(int pid, const QString& code, int perno) const
{
    m_keys.codes.insert(TrLowerCase(code), pid);
    if (perno != 0)
        m_keys.numbers.insert(perno, pid);
}

bool PersonnelSaver::codeTaken(const QString& code, int exceptPid) const { return codeIn(keys(), code, exceptPid); }

bool PersonnelSaver::codeIn(const KeyIndex& index, const QString& code, int exceptPid)
{
    // Codes are compared under Turkish case folding, which SQL cannot do.
    const QList<int> holders = index.codes.values(TrLowerCase(code));
    return std::any_of(holders.begin(), holders.end(), [&](int pid) { return pid != exceptPid; });
}

int PersonnelSaver::nextNumber() const
{
    const RowStore& store = this->store();
    return scalar(m_db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(store.columnSql(QStringLiteral("perno")), store.tableSql()))
               .toInt()
        + 1;
}

const PayrollParams* PersonnelSaver::monthParams()
{
    if (!m_params) {
        if (!m_loader)
            return nullptr;
        m_params = m_loader();
        if (!m_params->ok())
            prompter().warning(m_params->failure().message());
    }
    return m_params->ok() ? &m_params->params() : nullptr;
}

bool PersonnelSaver::isAutomaticallyNumbered(const PersonRow& row)
{
    const int perno = row.value(QStringLiteral("perno")).toInt();
    return perno > 0 && row.pkod() == codeForNumber(perno);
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
    // The boxes the save would fill show their values from the start: what the card shows is stored.
    row.set(pers::bruttenmi, QStringLiteral("E"));
    row.set(pers::gunluktenmi, QStringLiteral("H"));
    setNewPersonSgkDefaults(row);
    return row;
}

bool PersonnelSaver::refuse(const char* message)
{
    prompter().warning(QString::fromUtf8(message));
    return false;
}

namespace {
// The card's row is no longer on file: refused naming the person as loaded (when his code is
// gone too, another copy deleted him).
bool refuseGone(const QSqlDatabase& db, const Row& row, const Row* loaded)
{
    const auto held = [&](const char* column) {
        const QString c = QString::fromLatin1(column);
        return loaded && !loaded->text(c).isEmpty() ? loaded->text(c) : row.text(c);
    };
    const QString code = held("pkod");
    const QString name = (held("adi") + u' ' + held("soyadi")).simplified();
    if (const QString gone = personGoneRefusal(db, code, name); !gone.isEmpty())
        prompter().warning(gone);
    else
        prompter().warning(code + u' ' + name + QStringLiteral(": ") + QString::fromUtf8(persmsg::KayitBulunamadi));
    return false;
}
} // namespace

bool PersonnelSaver::beforePost(PersonRow& row, bool isNew)
{
    if (row.isEmpty(pers::bruttenmi))
        row.set(pers::bruttenmi, QStringLiteral("E"));
    const QString tc = row.text(QStringLiteral("tckimlik"));
    if (row.text(QStringLiteral("sskno")).size() < 2 && tc.size() > 1)
        row.set(QStringLiteral("sskno"), tc);
    // A minimum-wage person, or one with neither gross nor daily wage, takes the month's
    // minimum wage: without the month's rates nothing is guessed and the post is refused.
    const bool needsMinimumWage = row.text(pers::bruttenmi) == QLatin1String("B")
        || (row.isEmpty(pers::brut) && row.isEmpty(pers::gunluk));
    const PayrollParams* params = needsMinimumWage ? monthParams() : nullptr;
    if (needsMinimumWage && !params)
        return false;
    if (row.text(pers::bruttenmi) == QLatin1String("B"))
        row.set(pers::brut, params->asgariucret);
    applyRetirement(row);

    if (row.isEmpty(QStringLiteral("pkod")))
        return refuse(persmsg::KodBos);
    if (row.isEmpty(QStringLiteral("adi")))
        return refuse(persmsg::AdBos);
    if (row.isEmpty(QStringLiteral("soyadi")))
        return refuse(persmsg::SoyadBos);
    // An invisible control character (a NUL pasted with a name) would cut the name short in a
    // workbook and could make a spreadsheet read it as a formula: refused at entry. Names and
    // the code take none; other texts only line breaks.
    static const QStringList kOneLine{QStringLiteral("pkod"), QStringLiteral("adi"), QStringLiteral("soyadi"),
                                      QStringLiteral("kizlik_soyadi"), QStringLiteral("baba_adi"),
                                      QStringLiteral("anne_adi"), QStringLiteral("es_adi")};
    QString badField;
    row.forEach([&](const QString& name, const QVariant& value) {
        if (!badField.isEmpty() || value.typeId() != QMetaType::QString)
            return;
        const bool oneLine = kOneLine.contains(name);
        if (hasControlCharacters(value.toString(), oneLine ? QString() : QStringLiteral("\n\r")))
            badField = name;
    });
    if (!badField.isEmpty()) {
        prompter().warning(QString::fromUtf8(persmsg::DenetimKarakteri).arg(fieldCaption ? fieldCaption(badField) : badField));
        return false;
    }

    if (row.isEmpty(pers::brut))
        row.set(pers::brut, row.isEmpty(pers::gunluk) ? params->asgariucret : R2(row.number(pers::gunluk) * 30));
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

    // A new row numbered automatically (its code the number's own) is never refused for a
    // number or code another instance took meanwhile: the write takes the next free ones.
    if (isNew && !isAutomaticallyNumbered(row)) {
        const int perno = row.value(QStringLiteral("perno")).toInt();
        const int self = row.pid() > 0 ? row.pid() : -1;
        const KeyIndex& index = keys(); // read once for both tests
        const QList<int> numbered = index.numbers.values(perno);
        const bool numberUsed = std::any_of(numbered.begin(), numbered.end(), [&](int pid) { return pid != self; });
        const bool codeUsed = codeIn(index, row.pkod(), self);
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

bool PersonnelSaver::post(PersonRow& row, bool isNew, const Row* loaded)
{
    std::optional<Row> stored;
    if (!isNew && row.pid() > 0) {
        stored = store().load(row.pid());
        if (!stored)
            return refuseGone(m_db, row, loaded);
    }
    return postStored(row, isNew, std::move(stored), isNew ? nullptr : loaded);
}

bool PersonnelSaver::post(PersonRow& row, const Row& stored)
{
    if (row.pid() <= 0)
        return post(row, false);
    return postStored(row, false, stored);
}

bool PersonnelSaver::postStored(PersonRow& row, bool isNew, std::optional<Row> stored, const Row* loaded)
{
    if (stored) {
        // A changed code must stay unique like a new one, whatever its case.
        const QString old = stored->text(QStringLiteral("pkod"));
        if (old != row.pkod() && !row.pkod().isEmpty() && codeTaken(row.pkod(), row.pid())) {
            prompter().warning(row.pkod() + QStringLiteral(" personel kodu başka personelde kullanılmış!")
                               + QStringLiteral("\n\r") + QStringLiteral("Lütfen personel kodunu değiştirerek kayıt edin!"));
            return false;
        }
    }
    // The identity number is eleven digits: a longer or shorter one, or one with other characters,
    // would reach the declarations as it is. One the file held before is left to its own save.
    const QString tc = row.text(QStringLiteral("tckimlik")).trimmed();
    if (!isIdentityNumberShape(tc) && (!stored || stored->text(QStringLiteral("tckimlik")).trimmed() != tc)) {
        prompter().warning(identityNumberMessage(fieldCaption ? fieldCaption(QStringLiteral("tckimlik")) : QStringLiteral("TC Kimlik No"),
                                                 tc, rowName));
        return false;
    }
    if (!beforePost(row, isNew))
        return false;
    // A minimum-wage card takes the minimum wage of the month the saver works in; a later month
    // computed or saved for the person has set it already, and an earlier month never sets it back.
    if (stored && row.text(pers::bruttenmi) == QLatin1String("B") && stored->text(pers::bruttenmi) == QLatin1String("B")
        && !stored->isEmpty(pers::brut) && toKurus(row.number(pers::brut)) != toKurus(stored->number(pers::brut))) {
        const PayrollParams* params = monthParams();
        if (params && params->period.isValid() && laterMonthHolds(m_db, params->period, stored->text(QStringLiteral("pkod"))))
            row.set(pers::brut, stored->number(pers::brut));
    }
    return write(row, isNew, std::move(stored), loaded);
}

bool PersonnelSaver::takeFreeKeys(PersonRow& row)
{
    // Read from the file itself: another instance may have stored a person since this one
    // was begun, and the writing transaction keeps it from doing so until the commit.
    const RowStore& s = store();
    const int perno = row.value(QStringLiteral("perno")).toInt();
    if (isAutomaticallyNumbered(row)) {
        // The number and its code give way together to the first pair free in the file.
        const auto taken = [&](int n) {
            return s.exists(Where(QStringLiteral("perno"), n)) || s.exists(Where(QStringLiteral("pkod"), codeForNumber(n)))
                || codeTaken(codeForNumber(n), -1);
        };
        if (taken(perno)) {
            int next = std::max(nextNumber(), perno + 1);
            while (taken(next))
                ++next;
            row.set(QStringLiteral("perno"), next);
            row.set(QStringLiteral("pkod"), codeForNumber(next));
        }
        return true;
    }
    if (perno != 0 && s.exists(Where(QStringLiteral("perno"), perno)))
        row.set(QStringLiteral("perno"), nextNumber());
    if (s.exists(Where(QStringLiteral("pkod"), row.pkod())) || codeTaken(row.pkod(), -1)) {
        prompter().warning(row.pkod() + QStringLiteral(" personel kodu başka personelde kullanılmış!")
                           + QStringLiteral("\n\r") + QStringLiteral("Lütfen personel kodunu değiştirerek kayıt edin!"));
        return false;
    }
    return true;
}

namespace {
// The leave file beside a company file (PTakip<kod>.db), when there is one.
QString leaveFileBeside(const QSqlDatabase& db)
{
    if (databaseKind(db) != DbKind::Company)
        return {};
    const QFileInfo company(databasePath(db));
    const QString leave = company.dir().filePath(QStringLiteral("PTakip") + company.completeBaseName() + QStringLiteral(".db"));
    return QFileInfo(leave).isFile() ? leave : QString();
}
} // namespace

bool PersonnelSaver::write(PersonRow& row, bool isNew, std::optional<Row> stored, const Row* loaded)
{
    RowStore& store = this->store();
    if (!isNew && row.pid() > 0 && !stored)
        stored = store.load(row.pid());
    // A changed code reaches the leave file in the same commit: the file is attached first
    // (SQLite attaches only outside a transaction).
    std::optional<AttachedLeaveFile> leaveFile;
    // Every year's time-clock file too, so the person's entries keep following his code.
    std::vector<std::unique_ptr<AttachedFile>> clockFiles;
    if (!isNew && row.pid() > 0 && row.has(QStringLiteral("pkod"))) {
        if (stored && stored->text(QStringLiteral("pkod")) != row.pkod()
            && (!loaded || loaded->text(QStringLiteral("pkod")) != row.pkod())) {
            const QString leave = leaveFileBeside(m_db);
            const QStringList clocks = timeClockFilesBeside(m_db);
            // All or nothing: a code that could reach only some of the files is not changed.
            if ((leave.isEmpty() ? 0 : 1) + clocks.size() > kMaxAttachedFiles)
                return refuse(persmsg::KodDosyaSiniri);
            if (!leave.isEmpty())
                leaveFile.emplace(m_db, leave);
            for (int i = 0; i < clocks.size(); ++i)
                clockFiles.push_back(std::make_unique<AttachedFile>(m_db, clocks[i], timeClockAlias(i)));
        }
    }
    Transaction tx(m_db);
    if (isNew || row.pid() <= 0) {
        if (!takeFreeKeys(row))
            return false;
        Row values = row;
        values.drop(QStringLiteral("pid"));
        const bool indexed = m_keys.rows >= 0;
        row.set(QStringLiteral("pid"), store.insert(values));
        tx.commit();
        if (indexed) { // the index follows the saver's own insert
            ++m_keys.rows;
            m_keys.maxPid = std::max<qint64>(m_keys.maxPid, row.pid());
            remember(row.pid(), row.pkod(), row.value(QStringLiteral("perno")).toInt());
        }
        return true;
    } else {
        // Children, documents and monthly rows follow the person to the new code.
        const auto carryCode = [&](const Row& before) {
            const QString old = before.text(QStringLiteral("pkod"));
            if (!row.has(QStringLiteral("pkod")) || old.isEmpty() || old == row.pkod())
                return;
            for (const QString& column : kCodeColumns)
                for (const QString& table : tablesWith(m_db, column))
                    RowStore(m_db, declaredTableDef(table)).updateWhere(Where(column, old), Row{{column, row.pkod()}});
            if (leaveFile)
                carryCodeIntoLeaveFile(m_db, old, row.pkod());
            for (const auto& clock : clockFiles)
                carryCodeIntoAttachedFile(m_db, clock->alias(), DbKind::TimeClock, old, row.pkod());
        };
        if (loaded) {
            // Only what the user changed, and never over another instance's change of it.
            const LoadedSave saved = saveLoadedRecord(store, *loaded, row, carryCode);
            if (saved.outcome == LoadedSave::Outcome::NotFound)
                return refuseGone(m_db, row, loaded);
            if (saved.outcome == LoadedSave::Outcome::ChangedMeanwhile) {
                QStringList names;
                for (const QString& c : saved.columns)
                    names << (fieldCaption ? fieldCaption(c) : c);
                prompter().warning(rowName.isEmpty() ? changedMeanwhileMessage(names)
                                                     : changedMeanwhileRowsMessage({changedMeanwhileRowLine(rowName, names)}));
                return false;
            }
            tx.commit();
            m_keys.rows = -1; // another instance's writes may lie between: read the codes again
            return true;
        }
        // No row under that key: nothing is written (an update never turns into an insert).
        if (!stored || !store.update(row))
            return refuseGone(m_db, row, loaded);
        carryCode(*stored);
        tx.commit();
        if (m_keys.rows >= 0) { // the index follows the saver's own update
            const Row after = row;
            forget(row.pid(), stored->text(QStringLiteral("pkod")), stored->value(QStringLiteral("perno")).toInt());
            remember(row.pid(), after.has(QStringLiteral("pkod")) ? after.text(QStringLiteral("pkod")) : stored->text(QStringLiteral("pkod")),
                     after.has(QStringLiteral("perno")) ? after.value(QStringLiteral("perno")).toInt()
                                                        : stored->value(QStringLiteral("perno")).toInt());
        }
        return true;
    }
}

bool PersonnelSaver::identityDigitsFail(const PersonRow& row)
{
    const IdentityCheck r = checkIdentityNumber(row.text(QStringLiteral("tckimlik")));
    return r == IdentityCheck::LastDigit || r == IdentityCheck::TenthDigit;
}

QString identityDigitsMessage(const PersonRow& row, SaveResult result)
{
    const QString name = (row.text(QStringLiteral("adi")) + u' ' + row.text(QStringLiteral("soyadi"))).simplified();
    const QString who = name.isEmpty() ? row.pkod() : name + QStringLiteral(" (") + row.pkod() + u')';
    QString outcome;
    switch (result) {
    case SaveResult::Saved: outcome = QStringLiteral("Kart bu numarayla kaydedildi; numarayı kontrol edin."); break;
    case SaveResult::Unchanged: outcome = QStringLiteral("Kartta kaydedilecek bir değişiklik yoktu; kart kaydedilmedi."); break;
    default: outcome = QStringLiteral("Kart kaydedilmedi."); break;
    }
    return QString::fromUtf8(kMsgTcHatali) + QStringLiteral("\n\r") + who + QStringLiteral(": \"")
        + row.text(QStringLiteral("tckimlik")).trimmed() + QStringLiteral("\" kontrol hanelerini tutmuyor. ") + outcome;
}

void PersonnelSaver::checkIdentityDuplicates(const PersonRow& row)
{
    const QString tc = row.text(QStringLiteral("tckimlik")).trimmed();
    if (tc.isEmpty())
        return; // an empty number is no identity to compare
    QString names, codes;
    for (const Row& other : store().list(Where(QStringLiteral("tckimlik"), tc), {Order{QStringLiteral("pkod")}})) {
        if (other.integer(QStringLiteral("pid")) == row.pid())
            continue;
        names += other.text(QStringLiteral("adi")) + QLatin1Char(' ') + other.text(QStringLiteral("soyadi")) + QStringLiteral(" - ");
        codes += other.text(QStringLiteral("pkod")) + QStringLiteral(" - ");
    }
    if (names.isEmpty())
        return;
    const QString nl = QStringLiteral("\n\r");
    prompter().info(tc + QStringLiteral(" TC kimlik numarası daha önce,") + nl + names + nl + QStringLiteral("isimleri ile ve") + nl
                    + codes + nl + QStringLiteral("personel kodları ile") + nl + QStringLiteral("sicil kayıtları yapılmıştır!"));
}

bool PersonnelSaver::codeOrNumberInUse(PersonRow& row)
{
    const RowStore& store = this->store();
    int perno = row.value(QStringLiteral("perno")).toInt();
    // A card numbered automatically whose number or code another instance (or window) took
    // since it was begun takes the next free ones: only a code the user typed is refused.
    // Never asked about: the write takes the next free pair again, inside its transaction.
    if (isAutomaticallyNumbered(row)) {
        if (store.exists(Where(QStringLiteral("perno"), perno)) || store.exists(Where(QStringLiteral("pkod"), row.pkod()))) {
            int next = std::max(nextNumber(), perno + 1);
            while (store.exists(Where(QStringLiteral("perno"), next)) || store.exists(Where(QStringLiteral("pkod"), codeForNumber(next))))
                ++next;
            row.set(QStringLiteral("perno"), next);
            row.set(QStringLiteral("pkod"), codeForNumber(next));
        }
        return false;
    }
    if (store.exists(Where(QStringLiteral("perno"), perno))) {
        ++perno;
        row.set(QStringLiteral("perno"), perno);
    }
    if (!store.exists(Where(QStringLiteral("pkod"), row.pkod())) && !store.exists(Where(QStringLiteral("perno"), perno)))
        return false;
    if (prompter().yesNo(QString::fromUtf8(persmsg::KodNoKullanimda)) == Answer::Yes && showClashReport)
        showClashReport(row.pkod(), perno);
    return true;
}

SaveResult PersonnelSaver::save(PersonRow& row, bool isNew, bool modified, const SaveOptions& options, const Row* loaded)
{
    // The check only warns; said once the save has ended, naming the person and what became of the card.
    const bool wrongDigits = options.identityValidity && identityDigitsFail(row);
    const SaveResult result = saveCard(row, isNew, modified, options, loaded);
    if (wrongDigits)
        prompter().info(identityDigitsMessage(row, result));
    return result;
}

SaveResult PersonnelSaver::saveCard(PersonRow& row, bool isNew, bool modified, const SaveOptions& options, const Row* loaded)
{
    const QString law = row.text(pers::kanunNo);
    if (row.text(pers::belgeTuru) == QLatin1String("02") && law != QLatin1String("00000") && law != QLatin1String("15510")) {
        if (prompter().yesNoCancel(QString::fromUtf8(persmsg::SgdpKanun)) == Answer::Yes) {
            row.set(pers::kanunNo, QStringLiteral("00000"));
            modified = true; // the answer is a change of the card: it is stored like a typed one
        }
    }
    if (row.isEmpty(pers::bruttenmi))
        row.set(pers::bruttenmi, QStringLiteral("E"));
    if (row.isEmpty(pers::gunluktenmi))
        row.set(pers::gunluktenmi, QStringLiteral("H"));
    // Every figure that needs the month's rates refuses the save without them (the loader's
    // message shown once): a gross is never left empty or guessed.
    const auto needParams = [this]() { return monthParams(); };
    if (row.text(pers::bruttenmi) == QLatin1String("B")) {
        const PayrollParams* params = needParams();
        if (!params)
            return SaveResult::Refused;
        if (toKurus(row.number(pers::brut)) != toKurus(params->asgariucret))
            row.set(pers::brut, params->asgariucret);
    }
    const double daily = row.number(pers::gunluk);
    if (daily > 0 && row.text(pers::gunluktenmi) == QLatin1String("E")) {
        if (row.number(pers::brut) < 1)
            row.set(pers::brut, R2(daily * 30));
        if (isNetWage(row)) {
            if (row.number(pers::brut) >= 1)
                row.set(pers::net, R2(daily * 30));
            else if (const PayrollParams* params = needParams())
                GunlukBul(row, *params);
            else
                return SaveResult::Refused;
        }
    }
    if (row.number(pers::brut) < 1 && row.number(pers::net) > 0) { // the gross derived from the net
        const PayrollParams* params = needParams();
        if (!params)
            return SaveResult::Refused;
        BrutBul(row, *params);
    }
    if (isNew && options.duplicateCheck && codeOrNumberInUse(row)) {
        prompter().warning(QString::fromUtf8(persmsg::KayitBasarisiz));
        return SaveResult::Refused;
    }
    if (!isNew && !modified)
        return SaveResult::Unchanged;
    if (row.number(pers::brut) < 1) {
        if (daily > 0)
            row.set(pers::brut, R2(daily * 30));
        else if (const PayrollParams* params = needParams())
            row.set(pers::brut, params->asgariucret);
        else
            return SaveResult::Refused;
    }
    if (row.isEmpty(pers::net) && isNetWage(row)) {
        prompter().warning(QString::fromUtf8(persmsg::NetBos));
        return SaveResult::Refused;
    }
    // The wage-level question needs the month's floor and minimum wage; without them the
    // loader's message has told the user, and a gross typed by the user is kept as it is.
    if (const PayrollParams* params = needParams()) {
        const QString question = wageLevelQuestion(wageLevel(row.number(pers::brut), *params));
        if (!question.isEmpty() && prompter().yesNoCancel(question) != Answer::Yes)
            return SaveResult::Declined;
    }
    if (!post(row, isNew, loaded))
        return SaveResult::Refused;
    if (options.identityDuplicate)
        checkIdentityDuplicates(row);
    return SaveResult::Saved;
}

PersonRow PersonnelSaver::load(int pid) const
{
    return store().load(pid).value_or(Row{});
}

QString personHolderName(const QString& table)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("aypuantaj"), QStringLiteral("puantaj")},
        {QStringLiteral("bordro"), QStringLiteral("bordro")},
        {QStringLiteral("perscari"), QStringLiteral("cari hesap")},
        {QStringLiteral("avans"), QStringLiteral("avans")},
        {QStringLiteral("biremek"), QStringLiteral("bireysel emeklilik/şahıs sigortası")},
        {QStringLiteral("izinucreti"), QStringLiteral("izin ücreti")},
        {QStringLiteral("saatpuantaj"), QStringLiteral("saatlik puantaj")},
        {QStringLiteral("sendikalilar"), QStringLiteral("sendika üyeliği")},
        {QStringLiteral("ucret"), QStringLiteral("ücret artışı")},
        {QStringLiteral("gunluk_izin_takip"), QStringLiteral("günlük izin")},
        {QStringLiteral("yillik_izin_takip"), QStringLiteral("yıllık izin hakediş")},
        {QStringLiteral("yillik_izin_kullanim"), QStringLiteral("yıllık izin kullanım")},
        {QStringLiteral("gelis_gidis_takip"), QStringLiteral("işe geliş/gidiş")},
        {QStringLiteral("vardiya"), QStringLiteral("vardiya")},
    };
    return names.value(table.toLower(), table);
}

void registerRowsGoingWithCard(const QString& table, const QString& codeColumn)
{
    rowsGoingWithCard().insert(table.toLower(), codeColumn);
}

QString personHeldMessage(const QStringList& holders)
{
    return QStringLiteral("Personelin ") + holders.join(QStringLiteral(", ")) +
           QStringLiteral(" kayıtları bulunduğu için kaydı silinemez!");
}

namespace {
// Tables of `kind` in the file open on `db` holding a row whose code column is `code` or whose
// `perno` is `perno`. The file is read as it is: a table or column it lacks holds nothing.
void collectHolders(const QSqlDatabase& db, DbKind kind, const QString& code, int perno, QStringList& out)
{
    const QStringList present = presentTables(db);
    for (const TableDef* t : SchemaRegistry::instance().tables(kind)) {
        // The card's own rows go with it.
        if (kind == DbKind::Company && (t->name.compare(pers::table, Qt::CaseInsensitive) == 0 ||
                                        t->name.compare(pers::children, Qt::CaseInsensitive) == 0 ||
                                        t->name.compare(pers::documents, Qt::CaseInsensitive) == 0
                                        || rowsGoingWithCard().contains(t->name.toLower())))
            continue;
        if (!present.contains(t->name, Qt::CaseInsensitive))
            continue;
        const QStringList columns = presentColumns(db, t->name);
        QStringList tests;
        QVariantList values;
        for (const QString& c : kCodeColumns)
            if (!code.isEmpty() && t->column(c) && columns.contains(c, Qt::CaseInsensitive)) {
                tests << quoteIdent(c) + QStringLiteral(" = ?");
                values << code;
            }
        if (perno > 0 && t->column(QStringLiteral("perno")) && columns.contains(QStringLiteral("perno"), Qt::CaseInsensitive)) {
            tests << QStringLiteral("\"perno\" = ?");
            values << perno;
        }
        if (tests.isEmpty())
            continue;
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(quoteIdent(t->name), tests.join(QStringLiteral(" OR ")));
        if (scalar(db, sql, values).isValid()) {
            const QString name = personHolderName(t->name);
            if (!out.contains(name))
                out << name;
        }
    }
}
} // namespace

QStringList PersonnelSaver::holdersOf(const QString& code, int perno) const
{
    QStringList out;
    collectHolders(m_db, DbKind::Company, code, perno, out);
    // The leave file and every year's time-clock file beside the company file, read as they are.
    QStringList others;
    if (const QString leave = leaveFileBeside(m_db); !leave.isEmpty())
        others << leave;
    const QStringList clocks = timeClockFilesBeside(m_db);
    for (const QString& path : others + clocks) {
        ScopedDatabase file(path);
        collectHolders(file.db(), clocks.contains(path) ? DbKind::TimeClock : DbKind::Leave, code, perno, out);
    }
    return out;
}

bool PersonnelSaver::remove(int pid)
{
    RowStore& store = this->store();
    const std::optional<Row> person = store.load(pid);
    if (!person)
        return false;
    const QString code = person->text(QStringLiteral("pkod"));
    const int perno = person->value(QStringLiteral("perno")).toInt();
    Transaction tx(m_db);
    if (const QStringList holders = holdersOf(code, perno); !holders.isEmpty()) {
        prompter().warning(personHeldMessage(holders));
        return false;
    }
    if (!code.isEmpty()) {
        RowStore(m_db, declaredTableDef(pers::children)).removeWhere(Where(QStringLiteral("perkod"), code));
        RowStore(m_db, declaredTableDef(pers::documents)).removeWhere(Where(QStringLiteral("pkod"), code));
        const QStringList present = presentTables(m_db);
        for (auto [table, column] : rowsGoingWithCard().asKeyValueRange())
            if (present.contains(table, Qt::CaseInsensitive))
                RowStore(m_db, declaredTableDef(table)).removeWhere(Where(column, code));
    }
    const bool removed = store.remove(pid);
    tx.commit();
    return removed;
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
rates::MonthParams workingMonthParams()
{
    const WorkingPeriod month = session().period();
    if (!month.isValid())
        return rates::RatesFailure{rates::RatesFailure::Kind::NoPeriod, month, {}};
    return rates::loadPayrollParams(month);
}
} // namespace velmora

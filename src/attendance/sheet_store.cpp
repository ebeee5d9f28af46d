#include "attendance/sheet_store.h"

#include "attendance/sheet_postings.h"
#include "attendance/sheet_recalc.h"
#include "common/database.h"
#include "common/number_text.h"
#include "common/schema.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "personnel/pers_schema.h"
#include "shell/working_year.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <variant>

namespace velmora::attendance {

namespace {
const QString kMonth = QStringLiteral("bordro_ay");
const QString kCode = QStringLiteral("personel_kodu");
const QString kPid = QStringLiteral("pid");
} // namespace

namespace {
// The saved rows of each month this copy of the program has seen in a company file: "file|month"
// -> person code -> name.
QHash<QString, QMap<QString, QString>>& rowsSeen()
{
    static QHash<QString, QMap<QString, QString>> seen;
    return seen;
}
QString seenKey(const QSqlDatabase& db, const QString& monthText) { return databasePath(db) + u'|' + monthText; }

void noteSeen(const QSqlDatabase& db, const QString& monthText, const std::vector<const SheetRow*>& rows)
{
    if (rows.empty())
        return;
    QMap<QString, QString>& seen = rowsSeen()[seenKey(db, monthText)];
    for (const SheetRow* r : rows)
        if (!r->personel_kodu.isEmpty() && QStringView(r->bordro_ay).left(6) == monthText) {
            if (r->aciklama.isEmpty())
                seen[r->personel_kodu]; // noted; a name seen before is kept
            else
                seen.insert(r->personel_kodu, r->aciklama);
        }
}

void noteSeen(const QSqlDatabase& db, const QString& monthText, const std::vector<SheetRow>& rows)
{
    std::vector<const SheetRow*> read;
    read.reserve(rows.size());
    for (const SheetRow& r : rows)
        read.push_back(&r);
    noteSeen(db, monthText, read);
}

void forgetSeen(const QSqlDatabase& db, const QString& monthText, const QStringList& codes)
{
    const auto it = rowsSeen().find(seenKey(db, monthText));
    if (it == rowsSeen().end())
        return;
    for (const QString& c : codes)
        it->remove(c);
    if (it->isEmpty())
        rowsSeen().erase(it);
}
} // namespace

QMap<QString, QString> sheetRowsSeen(const QSqlDatabase& db, const WorkingPeriod& month)
{
    return rowsSeen().value(seenKey(db, month.text()));
}

void forgetSheetRowsSeen(const QSqlDatabase& db, const WorkingPeriod& month) { rowsSeen().remove(seenKey(db, month.text())); }

void forgetEverySheetRowSeen(const QSqlDatabase& db)
{
    const QString prefix = databasePath(db) + u'|';
    for (auto it = rowsSeen().begin(); it != rowsSeen().end();)
        it = it.key().startsWith(prefix) ? rowsSeen().erase(it) : std::next(it);
}

namespace {
const QString kName = QStringLiteral("aciklama");

RowStore deletedRowsStore(const QSqlDatabase& db)
{
    static const TableDef t = deletedSheetRowsTable();
    return RowStore(db, t);
}

// The persons of the month that hold a mark.
QSet<QString> markedCodes(RowStore& marks, const QString& monthText)
{
    QSet<QString> held;
    marks.read({kCode}, Where(kMonth, monthText), {}, [&](const ColumnReader& r) {
        held.insert(r.text(0));
        return true;
    });
    return held;
}

// The month's saved rows deleted now (code, name), marked in the deleting transaction: the run
// asks about these persons until a row of theirs is saved again or a run computes them.
void markDeleted(const QSqlDatabase& db, const QString& monthText, const std::vector<std::pair<QString, QString>>& rows)
{
    if (rows.empty())
        return;
    RowStore marks = deletedRowsStore(db);
    QSet<QString> held = markedCodes(marks, monthText);
    for (const auto& [code, name] : rows)
        if (!code.isEmpty() && !held.contains(code)) {
            marks.insert(Row{{kMonth, monthText}, {kCode, code}, {kName, name}});
            held.insert(code);
        }
}
} // namespace

QMap<QString, QString> deletedSheetRows(const QSqlDatabase& db, const WorkingPeriod& month)
{
    QMap<QString, QString> out;
    deletedRowsStore(db).read({kCode, kName}, Where(kMonth, month.text()), {}, [&](const ColumnReader& r) {
        out.insert(r.text(0), r.text(1));
        return true;
    });
    return out;
}

void forgetDeletedSheetRows(const QSqlDatabase& db, const WorkingPeriod& month, const QStringList& codes)
{
    if (codes.isEmpty())
        return;
    RowStore marks = deletedRowsStore(db);
    // Read first: a month without marks (nearly every save) costs one read and no delete.
    const QSet<QString> held = markedCodes(marks, month.text());
    for (const QString& code : codes)
        if (held.contains(code))
            marks.removeWhere(Where(kMonth, month.text()).and_(kCode, code));
}

SheetStore::SheetStore(QSqlDatabase company) : m_db(std::move(company)), m_rows(m_db, aypuantajTable()) {}

std::vector<SheetRow> SheetStore::month(const WorkingPeriod& month, bool byName, bool* asWritten) const
{
    const Where where(kMonth, month.text());
    const std::vector<Order> order{byName ? Order{QStringLiteral("aciklama")} : Order{kCode, false, true}};
    const std::vector<Field<SheetRow>>& fields = sheetFields();
    if (!asWritten) {
        std::vector<SheetRow> rows = readRows<SheetRow>(m_rows, fields, where, order);
        noteSeen(m_db, month.text(), rows);
        return rows;
    }
    // The rows as readRows reads them, each figure a save writes looked at in the file's form
    // on the way (only SQLite itself tells a text in a number column from a number).
    enum class Form { Any, Number, Amount, Whole };
    static const QSet<QString> saved = [] {
        QSet<QString> names;
        for (const Field<SheetRow>& f : savedFields())
            names.insert(f.column);
        return names;
    }();
    QStringList columns;
    std::vector<int> asked;
    std::vector<Form> forms;
    for (const Field<SheetRow>& f : fields) {
        const int place = m_rows.columns()->find(f.column);
        asked.push_back(place >= 0 ? int(columns.size()) : -1);
        Form form = Form::Any;
        if (place >= 0) {
            columns << f.column;
            const ColumnType type = m_rows.table().columns[size_t(place)].type;
            if (saved.contains(f.column))
                form = type == ColumnType::Money     ? Form::Amount
                    : type == ColumnType::Integer    ? Form::Whole
                    : type == ColumnType::Real       ? Form::Number
                                                     : Form::Any;
        }
        forms.push_back(form);
    }
    *asWritten = m_rows.direct();
    QSet<QString> codes;
    std::vector<SheetRow> out;
    // Room for the month's rows at once: a month of thousands of persons is never copied while
    // it is read.
    const int count = m_rows.count(where);
    out.reserve(size_t(std::max(count, 0)));
    codes.reserve(count);
    m_rows.read(columns, where, order, [&](const ColumnReader& r) {
        SheetRow t{};
        for (size_t i = 0; i < fields.size(); ++i) {
            const int at = asked[i];
            double amount = 0; // a double member's reading
            bool read = false;
            std::visit([&](auto member) {
                using V = std::remove_reference_t<decltype(t.*member)>;
                t.*member = at >= 0 ? detail::fieldReading<V>(r, at) : V{};
                if constexpr (std::is_same_v<V, double>) {
                    amount = t.*member;
                    read = true;
                }
            }, fields[i].member);
            if (!*asWritten || forms[i] == Form::Any)
                continue;
            if (!r.holdsNumber(at)) {
                if (!r.isEmpty(at))
                    *asWritten = false; // a text in a number column
                continue;
            }
            if (forms[i] == Form::Amount) {
                const double held = read ? amount : r.number(at);
                if (R4(held) != held)
                    *asWritten = false;
            } else if (forms[i] == Form::Whole && double(r.integer(at)) != r.number(at)) {
                *asWritten = false;
            }
        }
        if (*asWritten) {
            const qsizetype before = codes.size();
            codes.insert(t.personel_kodu);
            if (codes.size() == before)
                *asWritten = false; // two rows of one person: a save compares with the file's first
        }
        out.push_back(std::move(t));
        return true;
    });
    noteSeen(m_db, month.text(), out);
    return out;
}

std::vector<SheetRow> SheetStore::monthFields(const WorkingPeriod& month, FieldList<SheetRow> fields) const
{
    const QString monthText = month.text();
    std::vector<SheetRow> rows = readRows<SheetRow>(m_rows, fields, Where(kMonth, monthText), {Order{kCode, false, true}});
    for (SheetRow& r : rows)
        if (r.bordro_ay.isEmpty())
            r.bordro_ay = monthText; // (not among the fields read) every row read is of the month
    noteSeen(m_db, monthText, rows);
    return rows;
}

std::optional<SheetRow> SheetStore::person(const WorkingPeriod& month, const QString& pkod) const
{
    const std::optional<Row> r = m_rows.first(Where(kMonth, month.text()).and_(kCode, pkod));
    if (!r)
        return std::nullopt;
    return fromRow<SheetRow>(*r, sheetFields());
}

bool SheetStore::hasMonth(const WorkingPeriod& month) const { return m_rows.exists(Where(kMonth, month.text())); }

namespace {
// Whether `value`, in the stored form the save would write, is what the file holds in the
// reader's column `i`: the save passes over a person's row it would write unchanged.
bool sameAsStored(const ColumnDef& c, const QVariant& value, const ColumnReader& r, int i)
{
    const QVariant now = RowStore::toStored(c, value);
    if (c.type == ColumnType::Text) {
        const QString was = r.text(i);
        return now.isNull() ? was.isNull() : !was.isNull() && now.toString() == was;
    }
    // A text in a number column reads as 0 but is no number: it is written over.
    if ((c.type != ColumnType::Integer && c.type != ColumnType::Money && c.type != ColumnType::Real) || now.isNull()
        || !r.holdsNumber(i))
        return false;
    if (r.number(i) != now.toDouble())
        return false;
    return c.type != ColumnType::Integer || r.integer(i) == now.toLongLong();
}
} // namespace

void SheetStore::write(std::vector<SheetRow>& rows)
{
    if (rows.empty())
        return;
    struct Saved {
        qint64 pid = 0;
        const SheetRow* same = nullptr; // the row found to hold exactly what the file holds
    };
    QHash<QString, QHash<QString, Saved>> keys; // month -> person -> its row
    QHash<QString, QStringList> added;            // month -> persons whose rows were inserted
    const int pidAt = m_rows.column(kPid);
    const std::vector<Field<SheetRow>>& fields = savedFields();
    QStringList columns{kCode, kPid};
    std::vector<const ColumnDef*> defs;
    // Only SQLite itself tells a text in a number column from a number; the plain Qt SQL path
    // writes every row.
    if (m_rows.direct())
        for (const Field<SheetRow>& f : fields) {
            columns << f.column;
            defs.push_back(&m_rows.table().columns[size_t(m_rows.column(f.column))]);
        }
    Transaction tx(m_db);
    for (SheetRow& s : rows) {
        if (!keys.contains(s.bordro_ay)) {
            // The first row of each person of the month is compared with the file as it is
            // read: rows written before it in this save are other persons' rows.
            QHash<QString, const SheetRow*> first;
            if (!defs.empty())
                for (const SheetRow& x : rows)
                    if (x.bordro_ay == s.bordro_ay && !first.contains(x.personel_kodu))
                        first.insert(x.personel_kodu, &x);
            QHash<QString, Saved>& k = keys[s.bordro_ay];
            k.reserve(qsizetype(rows.size()));
            m_rows.read(columns, Where(kMonth, s.bordro_ay), {}, [&](const ColumnReader& r) {
                const QString code = r.text(0);
                Saved saved{r.integer(1), first.value(code, nullptr)};
                for (size_t i = 0; saved.same && i < fields.size(); ++i)
                    std::visit([&](auto member) {
                        if (!sameAsStored(*defs[i], detail::fieldVariant(saved.same->*member), r, int(i) + 2))
                            saved.same = nullptr;
                    }, fields[i].member);
                k.insert(code, saved);
                return true;
            });
        }
        Saved* saved = nullptr;
        if (const auto it = keys[s.bordro_ay].find(s.personel_kodu); it != keys[s.bordro_ay].end() && it->pid > 0)
            saved = &*it;
        if (saved && saved->same == &s) {
            s.pid = saved->pid;
            continue;
        }
        Row r = toRow(s, fields, m_rows); // by place in the table's columns
        if (saved) {
            r.setAt(pidAt, saved->pid);
            m_rows.update(r);
            s.pid = saved->pid;
            saved->same = nullptr;
        } else {
            s.pid = m_rows.insert(r);
            keys[s.bordro_ay].insert(s.personel_kodu, Saved{s.pid, nullptr});
            added[s.bordro_ay] << s.personel_kodu;
        }
    }
    // A row saved again for a person whose row was deleted: no longer asked about.
    for (auto [monthText, codes] : added.asKeyValueRange())
        if (const std::optional<WorkingPeriod> m = WorkingPeriod::fromText(monthText.left(6)))
            forgetDeletedSheetRows(m_db, *m, codes);
    tx.commit();
    for (const QString& m : keys.keys())
        noteSeen(m_db, m.left(6), rows);
}

namespace {
// The grid column a field of `aypuantaj` is saved from; -1 for none (`tmucret`: two columns).
int gridColumnOf(const QString& column)
{
    static const QHash<QString, int> columns{
        {QStringLiteral("personel_kodu"), col::Kod}, {QStringLiteral("aciklama"), col::Ad},
        {QStringLiteral("gucret"), col::Gucret}, {QStringLiteral("normal_gun"), col::NormalGun},
        {QStringLiteral("tatil_gun"), col::TatilGun}, {QStringLiteral("ntoplam"), col::ResmiTatil},
        {QStringLiteral("htoplam"), col::DiniBayram}, {QStringLiteral("ucizinli"), col::UcretliIzin},
        {QStringLiteral("toplam_gun"), col::ToplamGun}, {QStringLiteral("normal_ucret"), col::ToplamUcret},
        {QStringLiteral("saatucreti"), col::SaatUcreti}, {QStringLiteral("normal_mesai_saat"), col::NormalMesai},
        {QStringLiteral("ncarpan"), col::NormalCarpan}, {QStringLiteral("nmucret"), col::NormalTutar},
        {QStringLiteral("tatil_mesai_saat"), col::TatilMesai}, {QStringLiteral("hcarpan"), col::TatilCarpan},
        {QStringLiteral("hmucret"), col::TatilTutar}, {QStringLiteral("toplam_ucret"), col::Hakedis},
        {QStringLiteral("ucretsizizin"), col::EksikGun}, {QStringLiteral("eksikgunnedeni"), col::EksikNeden},
        {QStringLiteral("gun"), col::AydakiGun}, {QStringLiteral("ikramiye"), col::Prim},
        {QStringLiteral("ilaveucret"), col::Ilave}, {QStringLiteral("isriski"), col::Risk},
        {QStringLiteral("yemekparasi"), col::Yemek}, {QStringLiteral("aileyardimi"), col::Aile},
        {QStringLiteral("yolparasi"), col::Yol}, {QStringLiteral("yakacakparasi"), col::Yakacak},
        {QStringLiteral("ucretten_kesinti_saat"), col::KesintiSaat},
        {QStringLiteral("ucretten_kesinti_tutar"), col::KesintiTutar}};
    return columns.value(column, -1);
}

} // namespace

QString sheetFieldCaption(const QString& column)
{
    // Columns without a grid column of their own: the two overtime amounts together, and what
    // the row was made of, kept beside it.
    static const QHash<QString, QString> own{
        {QStringLiteral("tmucret"), QStringLiteral("Fazla Mesai Tutarı")},
        {QStringLiteral("ucret_bruttenmi"), QStringLiteral("Ücret Türü (Brüt/Net)")},
        {QStringLiteral("ucret_kaynagi"), QStringLiteral("Ücretin Kaynağı (Kart/Elle)")},
        {QStringLiteral("kart_ucreti"), QStringLiteral("Karttaki Ücret")},
        {QStringLiteral("kart_ucret_turu"), QStringLiteral("Karttaki Ücretin Türü")},
        {QStringLiteral("kaynak_gunleri"), QStringLiteral("Kaynaklardaki Günler")},
        {QStringLiteral("saatlik_puantaj"), QStringLiteral("Saatlik Puantajdaki Saat ve Ücretler")}};
    if (const auto it = own.constFind(column); it != own.constEnd())
        return *it;
    const int c = gridColumnOf(column);
    return c < 0 ? column : columnHead(c, 0) + QLatin1Char(' ') + columnHead(c, 1);
}

namespace {

// The file's value of a field in its grid cell, as the sheet shows a saved row before its
// recalculation formats it: overtime hours from hundredths, an empty cell for no amount.
void showStored(SheetGrid& g, int r, const QString& field, const QVariant& value)
{
    if (field == QLatin1String("ucret_bruttenmi")) {
        g.build(r).wageKind = value.toString();
        return;
    }
    const int c = gridColumnOf(field);
    if (c < 0 || c == col::Kod)
        return;
    if (c == col::Ad || c == col::EksikNeden) {
        g.setText(r, c, value.toString());
        return;
    }
    double v = value.toDouble();
    if (c == col::NormalMesai || c == col::TatilMesai)
        v = R2(v / 100.0);
    static const QSet<int> emptyWhenNone{col::NormalMesai, col::NormalTutar, col::TatilMesai, col::TatilTutar,
                                         col::EksikGun, col::Prim, col::Ilave, col::Risk, col::Yemek, col::Aile,
                                         col::Yol, col::Yakacak, col::KesintiSaat, col::KesintiTutar};
    g.setText(r, c, v == 0 && emptyWhenNone.contains(c) ? QString() : plainNumber(v), v);
}

// The columns of `mine` whose value the file's row holds otherwise (stored forms compared):
// a plain comparison first, the stored forms only where the two differ at all.
QStringList heldOtherwise(const TableDef& table, const Row& file, const Row& mine)
{
    QStringList differ;
    mine.forEach([&](const QString& c, const QVariant& v) {
        if (!(file.value(c) == v))
            differ << c;
    });
    return differ.isEmpty() ? differ : changedSince(table, mine, file, differ);
}

bool numberColumn(const ColumnDef& c)
{
    return c.type == ColumnType::Integer || c.type == ColumnType::Money || c.type == ColumnType::Real;
}
} // namespace

namespace {
// The places in the sheet's rows of the columns a save writes, in savedFields() order.
const std::vector<int>& savedPlaces()
{
    static const std::vector<int> places = [] {
        const RowColumns columns(sheetTable());
        std::vector<int> out;
        for (const Field<SheetRow>& f : savedFields())
            out.push_back(columns.find(f.column));
        return out;
    }();
    return places;
}

// A saved row as the row of the table a save compares with: its saved columns and its key, in
// the kinds the row layer reads them in (a number, a whole number, a text).
Row storedRowOf(const SheetRow& s)
{
    static const std::shared_ptr<const RowColumns> columns = std::make_shared<const RowColumns>(sheetTable());
    static const int pidAt = columns->find(kPid);
    Row r(columns);
    const std::vector<Field<SheetRow>>& fields = savedFields();
    const std::vector<int>& places = savedPlaces();
    for (size_t i = 0; i < fields.size(); ++i)
        std::visit([&](auto member) {
            using V = std::remove_cvref_t<decltype(s.*member)>;
            if constexpr (std::is_same_v<V, double>)
                r.setNumberAt(places[i], s.*member);
            else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, qint64>)
                r.setWholeAt(places[i], s.*member);
            else if constexpr (std::is_same_v<V, QString>)
                r.setTextAt(places[i], s.*member);
            else
                r.setAt(places[i], detail::fieldVariant(s.*member));
        }, fields[i].member);
    r.setWholeAt(pidAt, s.pid);
    return r;
}

// Whether the row a save would write holds, in every saved column, exactly what `file` holds
// (the same number, the same whole number, the same text; an empty text and none alike): it
// writes nothing then. Anything else (another kind, a column not held) is not taken as the same.
bool holdsAsStored(const SheetRow& s, const Row& file)
{
    const RowColumns* columns = file.columns();
    if (!columns || columns->size() != int(sheetTable().columns.size()))
        return false;
    const std::vector<Field<SheetRow>>& fields = savedFields();
    const std::vector<int>& places = savedPlaces();
    for (size_t i = 0; i < fields.size(); ++i) {
        const int at = places[i];
        const bool same = std::visit([&](auto member) {
            using V = std::remove_cvref_t<decltype(s.*member)>;
            if constexpr (std::is_same_v<V, double>)
                return file.holdsAt(at, QVariant(s.*member));
            else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, qint64>)
                return file.holdsAt(at, QVariant(qint64(s.*member)));
            else if constexpr (std::is_same_v<V, QString>)
                return (s.*member).isEmpty() ? file.hasAt(at) && file.isEmptyAt(at) : file.holdsAt(at, QVariant(s.*member));
            else
                return false;
        }, fields[i].member);
        if (!same)
            return false;
    }
    return true;
}
} // namespace

namespace {
// A saved figure as a message names it: hours as the grid shows them (hours,minutes), a whole
// number as it is, an amount with thousands and two decimals, a text as it is ("boş" for none).
QString storedFigureText(const QString& column, const QVariant& value)
{
    const ColumnDef* c = sheetTable().column(column);
    if (value.isNull() || (c && c->type == ColumnType::Text && value.toString().isEmpty()))
        return QStringLiteral("boş");
    if (!c || !numberColumn(*c))
        return value.toString();
    const double v = value.toDouble();
    if (column == QLatin1String("normal_mesai_saat") || column == QLatin1String("tatil_mesai_saat"))
        return plainNumber(R2(v / 100.0));
    if (c->type == ColumnType::Integer)
        return QString::number(std::llround(v));
    return formatMoney(v);
}
} // namespace

RowsWrite SheetStore::writeChanged(std::vector<SheetRow>& rows, const WorkingPeriod& month, LoadedRows& loaded,
                                   bool lockAgreed, std::vector<ChangedMeanwhile>* meanwhile, SheetWriteNotes* notes)
{
    const QString monthText = month.text();
    const TableDef& table = m_rows.table();
    const std::vector<Field<SheetRow>>& fields = savedFields();
    const bool direct = m_rows.direct();
    const bool outermost = !fileMark(m_db).inTransaction; // the commit below is the file's own
    Transaction tx(m_db); // a writer from here: what is read below stays so until the commit
    if (!lockAgreed && monthComputed(m_db, month))
        return RowsWrite{RowsWrite::Outcome::LockedMeanwhile, {}};
    // The month's own row gone with its working year (another copy's bulk delete): nothing is
    // written into a month a login would make again as open; the rows that went are named.
    const bool monthGone = !shell::WorkingYear(m_db).month(month);

    // Nobody wrote to the file since the rows were remembered (no other connection committed,
    // this one changed no row): the file holds exactly the remembered rows, and each row is
    // set against its remembered one instead of the month read again. Anything else (another
    // copy's save, a correction, a row not remembered) reads the month as it is now.
    bool asLoaded = direct && outermost && !monthGone && loaded.mark().sameCounts(fileMark(m_db));
    for (size_t i = 0; asLoaded && i < rows.size(); ++i)
        asLoaded = loaded.holds(rows[i].personel_kodu);

    // The month's rows as the file holds them now, and the saved columns it holds in another
    // form than a save writes (a text in a number column, an unrounded amount): those are
    // written again where the window holds the same figure. Only SQLite itself tells a text in
    // a number column from a number; on the plain Qt SQL path every such column is written.
    QHash<QString, std::optional<Row>> now;
    QHash<QString, QStringList> misformed;
    bool twice = false; // a person with two rows in the file
    if (!asLoaded) {
        QStringList columns;
        for (const ColumnDef& c : table.columns)
            columns << c.name;
        std::vector<int> savedAt;
        for (const Field<SheetRow>& f : fields)
            savedAt.push_back(m_rows.column(f.column));
        now.reserve(qsizetype(rows.size()));
        const int codeAt = m_rows.column(kCode);
        m_rows.read(columns, Where(kMonth, monthText), {}, [&](const ColumnReader& r) {
            Row row = m_rows.newRow();
            for (int i = 0; i < int(columns.size()); ++i)
                r.into(i, row, i);
            const QString code = r.text(codeAt);
            QStringList odd;
            for (int i : savedAt) {
                const ColumnDef& c = table.columns[size_t(i)];
                if (!numberColumn(c) || r.isEmpty(i))
                    continue;
                if (direct && !r.holdsNumber(i)) {
                    odd << QLatin1Char('!') + c.name; // a text: no figure of anybody's, written over
                    continue;
                }
                const double held = r.number(i);
                if (!direct || RowStore::toStored(c, held).toDouble() != held
                    || (c.type == ColumnType::Integer && double(r.integer(i)) != held))
                    odd << c.name;
            }
            if (!odd.isEmpty())
                misformed[code] << odd;
            if (!now.contains(code))
                now.insert(code, std::move(row));
            else
                twice = true;
            return true;
        });
    }
    // The persons whose cards are there, read once a row is to be written.
    std::optional<QSet<QString>> persons;
    const auto hasCard = [&](const QString& code) {
        if (!persons) {
            persons.emplace();
            RowStore(m_db, pers::table).read({QStringLiteral("pkod")}, {}, {}, [&](const ColumnReader& r) {
                persons->insert(r.text(0));
                return true;
            });
        }
        return persons->contains(code);
    };

    struct Planned {
        SheetRow* row;
        Row mine;
        LoadedRows::Merge merge;
        const Row* now; // the file's row, none when the file holds none
    };
    // The persons of the month whose saved row was deleted and not saved again, read (inside the
    // transaction) once a row the file does not hold is to be added.
    std::optional<QMap<QString, QString>> marked;
    const auto deletedMark = [&](const QString& code) {
        if (!marked)
            marked = deletedSheetRows(m_db, month);
        return marked->contains(code);
    };
    // Whether the clerk set nothing of the row since the sheet showed it built from the cards.
    const auto setNothing = [&](const QString& code, const Row& mine) {
        const Row* shown = loaded.holds(code) && !loaded.storedRow(code) ? loaded.shownRow(code) : nullptr;
        return shown && changedColumns(table, *shown, mine).isEmpty();
    };
    struct HeldBack {
        QString code;
        std::optional<Row> file; // the file's row as the save found it (none: deleted)
    };
    std::vector<HeldBack> heldBack; // rows another copy changed in the clerk's figures: not written
    std::vector<Planned> plan;
    plan.reserve(rows.size());
    QStringList refused;
    QStringList goneUntouched; // rows deleted meanwhile that this window left alone
    for (SheetRow& s : rows) {
        static const std::optional<Row> none;
        std::optional<Row> remembered; // the file's row as remembered, when it is the file's now
        const std::optional<Row>* held = &none;
        const Row* file = nullptr;
        if (asLoaded) {
            file = loaded.storedRow(s.personel_kodu);
            if (file && holdsAsStored(s, *file)) {
                plan.push_back(Planned{&s, Row(), LoadedRows::Merge{}, file}); // nothing to write
                continue;
            }
            if (file) {
                remembered = *file;
                held = &remembered;
            }
        } else if (const auto found = now.constFind(s.personel_kodu); found != now.constEnd()) {
            held = &*found; // kept in `now` until the commit
            file = &**found;
        }
        const std::optional<Row>& stored = *held;
        Row mine = toRow(s, fields, m_rows); // by place in the table's columns
        LoadedRows::Merge m = loaded.merge(s.personel_kodu, mine, stored);
        const QString name = s.personel_kodu + QLatin1Char(' ') + s.aciklama;
        if (m.kind == LoadedRows::Merge::Kind::Conflict) {
            // Only this person's row waits for the clerk; the others are written.
            if (m.deleted) {
                refused << m.line(name, sheetFieldCaption);
            } else {
                QStringList figures;
                for (const QString& c : std::as_const(m.conflicts))
                    figures << sheetFieldCaption(c) + QStringLiteral(" (sizin ") + storedFigureText(c, mine.value(c))
                            + QStringLiteral(", dosyada ") + storedFigureText(c, stored->value(c)) + u')';
                refused << changedMeanwhileRowLine(name, figures);
            }
            heldBack.push_back({s.personel_kodu, stored});
            continue;
        }
        if (m.kind == LoadedRows::Merge::Kind::Insert && !stored && (!notes || !notes->deletionAnswered.contains(s.personel_kodu))
            && deletedMark(s.personel_kodu) && setNothing(s.personel_kodu, mine)) { // the marks are read once
            // Deleted, and built again from the card with nothing set for him: it stays deleted.
            if (notes)
                notes->keptDeleted << s.personel_kodu;
            continue;
        }
        if (!stored && loaded.storedRow(s.personel_kodu))
            goneUntouched << changedMeanwhileRowLine(name, {}, true);
        if (stored && m.kind == LoadedRows::Merge::Kind::Skip) {
            m.values = Row{{kPid, stored->value(kPid)}};
        }
        // Figures the file holds in another form, where this window holds the same figure.
        if (stored)
            for (QString c : misformed.value(s.personel_kodu)) {
                const bool text = c.startsWith(QLatin1Char('!'));
                if (text)
                    c.remove(0, 1);
                if (!m.values.has(c) && (text || changedSince(table, mine, *stored, {c}).isEmpty()))
                    m.values.set(c, mine.value(c));
            }
        if (stored && m.kind == LoadedRows::Merge::Kind::Skip && m.values.names().size() > 1)
            m.kind = LoadedRows::Merge::Kind::Update;
        const bool writes = m.kind == LoadedRows::Merge::Kind::Insert || m.kind == LoadedRows::Merge::Kind::Update;
        if (writes && !hasCard(s.personel_kodu)) {
            // The card was deleted by another copy after this window was built: no row of pay
            // is written for a person the payroll no longer holds.
            refused << changedMeanwhileRowLine(name, {QString::fromUtf8(kMsgPersonDeleted)});
            continue;
        }
        plan.push_back(Planned{&s, std::move(mine), std::move(m), file});
    }
    if (monthGone) {
        const QStringList lines = refused + goneUntouched;
        return RowsWrite{RowsWrite::Outcome::Refused,
                         shell::monthDeletedText(month) + QStringLiteral(" ") + QString::fromUtf8(kMsgNotSaved) + QStringLiteral("\n\r")
                             + QString::fromUtf8(shell::kMsgLogInAgainForTheYear)
                             + (lines.isEmpty() ? QString() : QStringLiteral("\n\r") + lines.join(QStringLiteral("\n\r")))};
    }
    // The rows held back are named, the others written.
    if (notes)
        notes->heldBack = refused;

    QStringList added; // persons whose rows are inserted
    for (Planned& p : plan) {
        switch (p.merge.kind) {
        case LoadedRows::Merge::Kind::Insert:
            p.row->pid = m_rows.insert(p.merge.values);
            added << p.row->personel_kodu;
            break;
        case LoadedRows::Merge::Kind::Update:
            m_rows.update(p.merge.values);
            p.row->pid = p.now->integer(kPid);
            break;
        default:
            if (p.now)
                p.row->pid = p.now->integer(kPid);
            break;
        }
    }
    // The file's mark as this save leaves it (its own changes counted): a next save that finds
    // it unchanged knows the file holds what `loaded` holds then. Only a commit of the file's
    // own transaction leaves it so, and only when every remembered row is the file's (no
    // figure left in another form, no person with two rows).
    // A row saved again for a person whose row was deleted: no longer asked about.
    forgetDeletedSheetRows(m_db, month, added);
    FileMark after = outermost && !twice && misformed.isEmpty() ? fileMark(m_db) : FileMark{};
    tx.commit();
    {
        std::vector<const SheetRow*> held; // the rows the file holds now (not those deleted meanwhile)
        held.reserve(plan.size());
        for (const Planned& p : plan)
            if (p.now || p.merge.kind == LoadedRows::Merge::Kind::Insert)
                held.push_back(p.row);
        noteSeen(m_db, monthText, held);
    }
    // What the file holds now is what this window compares against at its next save: the row
    // as it was, with what this save wrote. A column another copy changed meanwhile that this
    // window left as loaded is told (the window shows it as the file holds it from now on). A
    // row deleted meanwhile that this window left alone stays remembered as loaded.
    for (Planned& p : plan) {
        const QString& code = p.row->personel_kodu;
        if (asLoaded && p.merge.kind == LoadedRows::Merge::Kind::Skip)
            continue; // the remembered row is the file's
        const QString name = code + QLatin1Char(' ') + p.row->aciklama;
        if (!p.now) {
            if (p.merge.kind == LoadedRows::Merge::Kind::Insert) {
                Row added = p.mine;
                added.set(kPid, p.row->pid);
                loaded.remember(code, added, p.mine);
                loaded.setShown(code, p.mine);
            } else {
                after = {}; // remembered as loaded, no longer in the file
                if (meanwhile)
                    meanwhile->push_back({code, name, {}, std::nullopt});
            }
            continue;
        }
        Row file = *p.now;
        p.merge.values.forEach([&file](const QString& c, const QVariant& v) { file.set(c, v); });
        if (meanwhile && !asLoaded) {
            // A figure the sheet shows otherwise than the file by its own rules, the file's
            // being what it remembered, is no other copy's change.
            const Row* was = loaded.storedRow(code);
            QStringList theirs;
            for (const QString& c : heldOtherwise(table, file, p.mine))
                if (c != QLatin1String("tmucret") // no column of its own: follows the two amounts
                    && (!was || !changedSince(table, *was, *p.now, {c}).isEmpty()))
                    theirs << c;
            if (!theirs.isEmpty())
                meanwhile->push_back({code, name, theirs, file});
        }
        loaded.remember(code, std::move(file), p.mine);
        loaded.setShown(code, p.mine); // what the clerk leaves as saved is not his change at the next save
    }
    if (!asLoaded) {
        // A remembered row this save did not set against the file may no longer be the file's.
        QSet<QString> saved;
        for (const Planned& p : plan)
            saved.insert(p.row->personel_kodu);
        if (saved.size() != loaded.size())
            after = {};
    }
    // A row held back keeps what the clerk set as his change, now over the file's row as the save
    // found it: the next save writes it, unless another copy changes the same figures again.
    for (const HeldBack& h : heldBack) {
        const Row* shownRow = loaded.shownRow(h.code);
        if (!shownRow)
            continue;
        const Row shown = *shownRow;
        loaded.remember(h.code, h.file, shown);
        loaded.setShown(h.code, shown);
        after = {};
    }
    // When the save found the file as remembered, every remembered row it did not write is
    // still the file's.
    loaded.setMark(after);
    return RowsWrite{};
}

void SheetStore::update(const SheetRow& row)
{
    Row r = toRow(row, savedFields());
    r.set(QStringLiteral("pid"), row.pid);
    m_rows.update(r);
}

// The movements the sheet's postings wrote for a deleted row go in the same transaction.
int SheetStore::removeMonth(const WorkingPeriod& month)
{
    Transaction tx(m_db);
    QStringList codes;
    std::vector<std::pair<QString, QString>> gone;
    m_rows.read({kCode, kName}, Where(kMonth, month.text()), {}, [&](const ColumnReader& r) {
        codes << r.text(0);
        gone.emplace_back(r.text(0), r.text(1));
        return true;
    });
    const int n = m_rows.removeWhere(Where(kMonth, month.text()));
    removeSheetPostings(m_db, month, codes);
    markDeleted(m_db, month.text(), gone);
    tx.commit();
    forgetSheetRowsSeen(m_db, month); // deleted here, not by another copy
    return n;
}

int SheetStore::removePersons(const WorkingPeriod& month, const QSet<QString>& pkods)
{
    int n = 0;
    Transaction tx(m_db);
    QHash<QString, QString> names; // the month's rows: code -> name
    m_rows.read({kCode, kName}, Where(kMonth, month.text()), {}, [&](const ColumnReader& r) {
        names.insert(r.text(0), r.text(1));
        return true;
    });
    QStringList removed;
    std::vector<std::pair<QString, QString>> gone;
    for (const QString& pkod : pkods)
        if (!pkod.isEmpty() && names.contains(pkod)) {
            const int rows = m_rows.removeWhere(Where(kMonth, month.text()).and_(kCode, pkod));
            n += rows;
            if (rows > 0) {
                removed << pkod;
                gone.emplace_back(pkod, names.value(pkod));
            }
        }
    removeSheetPostings(m_db, month, removed);
    markDeleted(m_db, month.text(), gone);
    tx.commit();
    forgetSeen(m_db, month.text(), removed);
    return n;
}

bool SheetStore::removeRow(qint64 pid)
{
    Transaction tx(m_db);
    const std::optional<Row> row = m_rows.load(pid);
    if (!row || !m_rows.remove(pid))
        return false;
    if (const std::optional<WorkingPeriod> month = WorkingPeriod::fromText(row->text(kMonth))) {
        removeSheetPostings(m_db, *month, {row->text(kCode)});
        markDeleted(m_db, month->text(), {{row->text(kCode), row->text(kName)}});
    }
    tx.commit();
    forgetSeen(m_db, row->text(kMonth).left(6), {row->text(kCode)});
    return true;
}

RowsWrite SheetStore::updateChanged(const SheetRow& row, const SheetRow& loaded, bool lockAgreed)
{
    Transaction tx(m_db); // a writer from here: the lock, the card and the row stay so until the commit
    if (const std::optional<WorkingPeriod> month = WorkingPeriod::fromText(row.bordro_ay.left(6));
        !lockAgreed && month && monthComputed(m_db, *month))
        return RowsWrite{RowsWrite::Outcome::LockedMeanwhile, {}};
    const QString name = row.personel_kodu + QLatin1Char(' ') + row.aciklama;
    if (!RowStore(m_db, pers::table).exists(Where(QStringLiteral("pkod"), row.personel_kodu)))
        return RowsWrite{RowsWrite::Outcome::Refused,
                         changedMeanwhileRowsMessage({changedMeanwhileRowLine(name, {QString::fromUtf8(kMsgPersonDeleted)})})};
    const std::vector<Field<SheetRow>>& fields = savedFields();
    Row base = toRow(loaded, fields);
    base.set(kPid, loaded.pid);
    LoadedRows one(m_rows.table());
    one.remember(row.personel_kodu, base, base);
    const LoadedRows::Merge m = one.merge(row.personel_kodu, toRow(row, fields), m_rows.load(row.pid));
    switch (m.kind) {
    case LoadedRows::Merge::Kind::Conflict:
        return RowsWrite{RowsWrite::Outcome::Refused, changedMeanwhileRowsMessage({m.line(name, sheetFieldCaption)})};
    case LoadedRows::Merge::Kind::Update:
        m_rows.update(m.values);
        break;
    default: // unchanged, or a row deleted meanwhile that this window did not change: stays so
        break;
    }
    tx.commit();
    return {};
}

int negativeColumn(const SheetGrid& g, int r)
{
    // A day count or a wage below zero is never a pay (a leave longer than the month once gave one).
    for (int c : {col::Gucret, col::NormalGun, col::TatilGun, col::ResmiTatil, col::DiniBayram, col::UcretliIzin,
                  col::ToplamGun, col::ToplamUcret, col::SaatUcreti, col::Hakedis, col::EksikGun, col::AydakiGun})
        if (g.number(r, c) < 0)
            return c;
    return -1;
}

bool rowHasNegative(const SheetGrid& g, int r) { return negativeColumn(g, r) >= 0; }

QString negativeRefusal(const SheetGrid& g, int r)
{
    const int c = negativeColumn(g, r);
    return QString::fromUtf8(kMsgNegative)
        .arg(g.text(r, col::Ad), (columnHead(c, 0) + QLatin1Char(' ') + columnHead(c, 1)).simplified(), g.text(r, c));
}

SheetRow sheetRowOf(const SheetRecord& x, const QString& monthText)
{
    auto n = [&](int c) { return x.number(c); };
    auto amount = [&](int c) { return R4(n(c)); };
    auto multiplier = [&](int c) { return n(c) < 0.01 ? 1.0 : R4(n(c)); };
    SheetRow s;
    s.bordro_ay = monthText;
    s.personel_kodu = x.text(col::Kod);
    s.aciklama = x.text(col::Ad);
    s.normal_gun = int(n(col::NormalGun));
    s.tatil_gun = int(n(col::TatilGun));
    s.ntoplam = n(col::ResmiTatil);
    s.htoplam = n(col::DiniBayram);
    s.ucizinli = int(n(col::UcretliIzin));
    s.toplam_gun = int(n(col::ToplamGun));
    s.ucretsizizin = int(n(col::EksikGun));
    s.gun = int(n(col::AydakiGun));
    s.gucret = amount(col::Gucret);
    s.normal_ucret = amount(col::ToplamUcret);
    s.saatucreti = amount(col::SaatUcreti);
    s.nmucret = amount(col::NormalTutar);
    s.hmucret = amount(col::TatilTutar);
    s.tmucret = R4(n(col::NormalTutar) + n(col::TatilTutar));
    s.toplam_ucret = amount(col::Hakedis);
    s.ikramiye = amount(col::Prim);
    s.ilaveucret = amount(col::Ilave);
    s.isriski = amount(col::Risk);
    s.yemekparasi = amount(col::Yemek);
    s.aileyardimi = amount(col::Aile);
    s.yolparasi = amount(col::Yol);
    s.yakacakparasi = amount(col::Yakacak);
    s.ncarpan = multiplier(col::NormalCarpan);
    s.hcarpan = multiplier(col::TatilCarpan);
    s.eksikgunnedeni = x.text(col::EksikNeden);
    s.ucretten_kesinti_saat = n(col::KesintiSaat);
    s.ucretten_kesinti_tutar = n(col::KesintiTutar);
    s.normal_mesai_saat = int(roundTo(n(col::NormalMesai) * 100.0, 0));
    s.tatil_mesai_saat = int(roundTo(n(col::TatilMesai) * 100.0, 0));
    s.ucret_bruttenmi = x.build.wageKind;
    // The wage's origin, found by effect: the cells hold the card's wage, or another one the
    // clerk chose (typed, halved, corrected, loaded or kept); with the card's wage beside it.
    const RowBuild& b = x.build;
    // A row saved before the sources' days were kept keeps none while it shows as saved.
    s.kaynak_gunleri = x.showsSaved() && b.savedSourceDays.isEmpty() ? QString() : b.sourceDays;
    // A fed row keeps the hourly figures as read now: a change since is named once, at this save.
    s.saatlik_puantaj = b.hourlyFed.isEmpty() || b.hourlyNow.isEmpty() ? b.hourlyFed : b.hourlyNow;
    const RowBuild::CardWage& card = b.card;
    // A row fed from the hourly sheet and saved so, its wage (the hours' pay) as saved: paid the
    // hours, not the card, it keeps the origin and card figures it was saved with.
    const bool fedAsSaved = x.timeClock() && !b.savedOrigin.isEmpty() && x.holdsWage(b.savedDaily, b.savedHourly);
    if ((x.showsSaved() || fedAsSaved) && b.saved == RowBuild::SavedWage::AsCard) {
        // The file's row as it was shown: its origin, and for a row saved before the origin
        // was kept, or fed from the hourly sheet, the card figures it holds (nothing was
        // answered for it).
        s.ucret_kaynagi = b.savedOrigin;
        if (b.savedOrigin.isEmpty() || x.timeClock()) {
            s.kart_ucreti = b.savedCardFigure;
            s.kart_ucret_turu = b.savedCardKind;
            return s;
        }
    } else {
        s.ucret_kaynagi = holdsCardWage(x) || (!card.held && s.gucret <= 0) ? kWageFromCard : kWageChosen;
    }
    s.kart_ucreti = card.held ? R4(card.figure) : 0;
    s.kart_ucret_turu = card.held ? card.cardKind : QString();
    return s;
}
SheetRow sheetRowOf(const SheetGrid& g, int r, const QString& monthText) { return sheetRowOf(g.record(r), monthText); }

std::optional<std::vector<SheetRow>> savedRows(const SheetGrid& g, const WorkingPeriod& month)
{
    const QString monthText = month.text();
    std::vector<SheetRow> out;
    out.reserve(size_t(g.dataRows()));
    bool ok = true;
    auto wholeDays = [&](int r) {
        for (int c : {col::NormalGun, col::TatilGun, col::ResmiTatil, col::DiniBayram, col::UcretliIzin, col::ToplamGun,
                      col::EksikGun, col::AydakiGun}) {
            const double v = g.number(r, c);
            if (v != std::floor(v))
                return false;
        }
        return true;
    };
    for (int r = 0; r < g.dataRows(); ++r) {
        if (g.text(r, col::Kod).isEmpty())
            continue; // the empty row of a sheet without persons
        const QString name = g.text(r, col::Ad);
        if (!wholeDays(r)) {
            prompter().error(name + QString::fromUtf8(kMsgWholeDays));
            return std::nullopt;
        }
        if (rowHasNegative(g, r)) {
            prompter().error(negativeRefusal(g, r));
            return std::nullopt;
        }
        if (const double month = rowMonthDays(g, r); g.number(r, col::EksikGun) > month) {
            prompter().error(QString::fromUtf8(kMsgMissingBeyondMonth)
                                 .arg(name, plainNumber(g.number(r, col::EksikGun)), plainNumber(month)));
            return std::nullopt;
        }
        SheetRow s = sheetRowOf(g, r, monthText);
        if (s.normal_mesai_saat > kMaxOvertimeHundredths || s.tatil_mesai_saat > kMaxOvertimeHundredths) {
            // Every row is checked before anything is written, so no amount is saved beside old hours.
            prompter().error(name + QString::fromUtf8(kMsgOvertimeTooHigh));
            ok = false;
        }
        out.push_back(std::move(s));
    }
    if (!ok) {
        prompter().error(QString::fromUtf8(kMsgNotSaved));
        return std::nullopt;
    }
    return out;
}

namespace {
// The question of a computed month, with what the save changes in what it paid; true on Yes.
bool computedMonthAgreed(QSqlDatabase db, const WorkingPeriod& month, const std::function<QString()>& paidOtherwise = {})
{
    const std::optional<shell::MonthRow> m = shell::WorkingYear(std::move(db)).month(month);
    QString text = (m ? m->name : month.monthName()) + QString::fromUtf8(kMsgLockedMonth);
    if (paidOtherwise)
        if (const QString paid = paidOtherwise(); !paid.isEmpty())
            text = paid + QStringLiteral("\n\r\n\r") + text;
    return prompter().yesNo(text, Icon::Question) == Answer::Yes;
}
} // namespace

QString wagesPaidOtherwiseText(QSqlDatabase db, const SheetGrid& grid, const WorkingPeriod& month)
{
    if (!monthComputed(db, month) || !presentTables(db).contains(QStringLiteral("bordro"), Qt::CaseInsensitive))
        return {};
    // What the month's payroll paid each person for the days, as its own row holds it: the
    // net of an agreed net ("H" or "A"), else the gross. The saved sheet row may have been
    // changed since the payroll was computed (by the correction window).
    struct Paid {
        double wage = 0;
        bool net = false;
    };
    QHash<QString, Paid> paid;
    const RowStore bordro(db, QStringLiteral("bordro"));
    QSqlQuery q = exec(db, QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ?")
                               .arg(bordro.columnSql(QStringLiteral("personel_kodu")), bordro.columnSql(QStringLiteral("brut_hakedis")),
                                    bordro.columnSql(QStringLiteral("sicil_net_ucret")), bordro.columnSql(QStringLiteral("ucret_bruttenmi")),
                                    bordro.tableSql(), bordro.columnSql(QStringLiteral("bordro_ay"))),
                       {month.text()});
    while (q.next()) {
        const QString kind = q.value(3).toString();
        const bool net = kind == QLatin1String("H") || kind == QLatin1String("A");
        paid.insert(q.value(0).toString(), Paid{(net ? q.value(2) : q.value(1)).toDouble(), net});
    }
    // Both figures are wages of the days, gross or net; a row paid by the day names its daily wage beside.
    const auto kindWord = [](bool net) { return net ? QStringLiteral("net ") : QStringLiteral("brüt "); };
    QStringList lines;
    for (int r = 0; r < grid.dataRows(); ++r) {
        const auto it = paid.constFind(grid.text(r, col::Kod));
        const double shown = R2(grid.number(r, col::ToplamUcret));
        if (it == paid.constEnd() || it->wage <= 0 || shown <= 0)
            continue;
        const QString& shownKind = grid.build(r).wageKind;
        const bool kindsDiffer = !shownKind.isEmpty() && it->net != (shownKind == QLatin1String("H"));
        if (!kindsDiffer && toKurus(it->wage) == toKurus(shown))
            continue;
        lines << grid.text(r, col::Ad) + QStringLiteral(" (") + it.key() + QStringLiteral("): bordroda ödenen ")
                     + kindWord(it->net) + formatMoney(R2(it->wage)) + QStringLiteral(", puantajda ")
                     + kindWord(shownKind == QLatin1String("H")) + formatMoney(shown)
                     + (grid.paidByDay(r) ? QStringLiteral(" (") + sheetWageText(grid.number(r, col::Gucret), kCardPaidByDay, 0) + u')'
                                          : QString());
    }
    if (lines.isEmpty())
        return {};
    return QStringLiteral("DİKKAT! Aşağıdaki personelin puantajdaki ücreti bu ayın hesaplanmış bordrosunda ödenen ücretten farklı "
                          "(ücreti bordro hesaplandıktan sonra değişmiş):\n\r")
        + lines.join(QStringLiteral("\n\r"))
        + QStringLiteral("\n\rKayıt edilirse bordro yeniden hesaplandığında bu ücretlerle ödenir; ödenen ücretleri korumak için Hayır deyip "
                         "\"Kayıtlı Puantajı Yükle\" ile kayıtlı puantajı yükleyin.");
}

bool monthComputed(QSqlDatabase db, const WorkingPeriod& month)
{
    const std::optional<shell::MonthRow> m = shell::WorkingYear(std::move(db)).month(month);
    return m && m->closed();
}

bool lockedMonthAgreed(QSqlDatabase db, const WorkingPeriod& month)
{
    return !monthComputed(db, month) || computedMonthAgreed(db, month);
}

SaveOutcome saveUnderMonthLock(QSqlDatabase db, const WorkingPeriod& month, const std::function<RowsWrite(bool)>& write,
                               const std::function<QString()>& paidOtherwise)
{
    bool agreed = false;
    if (monthComputed(db, month)) {
        if (!computedMonthAgreed(db, month, paidOtherwise))
            return SaveOutcome::Declined;
        agreed = true;
    }
    for (;;) {
        const RowsWrite w = write(agreed);
        switch (w.outcome) {
        case RowsWrite::Outcome::Written:
            return SaveOutcome::Saved;
        case RowsWrite::Outcome::Refused:
            if (!w.refusal.isEmpty()) // a check's own message was shown already
                prompter().error(w.refusal);
            return SaveOutcome::Refused;
        case RowsWrite::Outcome::LockedMeanwhile:
            // Computed since the question (or since the month was found open): asked now, with
            // the file free again, and written only on Yes.
            if (!computedMonthAgreed(db, month, paidOtherwise))
                return SaveOutcome::Declined;
            agreed = true;
            break;
        }
    }
}

const TableDef& sheetTable()
{
    static const TableDef t = aypuantajTable();
    return t;
}

void rememberLoaded(LoadedRows& loaded, const SheetGrid& grid, const WorkingPeriod& month, const std::vector<SheetRow>& saved,
                    const FileMark& mark)
{
    loaded.clear();
    FileMark kept = mark;
    const QString monthText = month.text();
    QHash<QString, const SheetRow*> stored;
    stored.reserve(qsizetype(saved.size()));
    for (const SheetRow& s : saved)
        if (s.bordro_ay == monthText) {
            if (stored.contains(s.personel_kodu))
                kept = {}; // two rows of one person: a save reads the file's
            stored.insert(s.personel_kodu, &s);
        }
    // What a save would write now, remembered for a row the file does not hold: the grid after
    // the save's own recalculation (made only when such a row is there).
    std::optional<SheetGrid> shown;
    for (int r = 0; r < grid.dataRows(); ++r) {
        const QString code = grid.text(r, col::Kod);
        if (code.isEmpty())
            continue;
        if (const SheetRow* s = stored.value(code, nullptr)) {
            loaded.remember(code, storedRowOf(*s));
            continue;
        }
        if (!shown) {
            shown.emplace(grid);
            recalcSheet(*shown);
        }
        loaded.remember(code, std::nullopt, toRow(sheetRowOf(*shown, r, monthText), savedFields()));
    }
    if (!kept.inTransaction)
        loaded.setMark(kept);
}

QString sheetWageText(double daily, const QString& kind, int monthLength)
{
    if (kind == kCardPaidByDay)
        return QStringLiteral("günlük ") + formatMoney(R2(daily));
    if (kind == QLatin1String("E") || kind == QLatin1String("H"))
        return (kind == QLatin1String("H") ? QStringLiteral("net ") : QStringLiteral("brüt ")) + formatMoney(R2(daily * monthLength));
    return QStringLiteral("günlük ücret ") + sheetFormat(daily, QStringLiteral("#,##0.0000")) + QStringLiteral(" (türü kayıtlı değil)");
}

QString cardWageText(double figure, const QString& cardKind)
{
    if (cardKind.isEmpty() || figure <= 0)
        return QStringLiteral("ücret yok");
    if (cardKind == kCardPaidByDay)
        return QStringLiteral("günlük ") + formatMoney(figure);
    return (cardKind == QLatin1String("H") ? QStringLiteral("net ") : QStringLiteral("brüt ")) + formatMoney(figure);
}

QString sheetSavedMessage(const QStringList& persons, const QStringList& writtenAgain, const QStringList& followedCard,
                          const QStringList& sourcesChanged, const SheetWriteNotes& notes)
{
    QString t = kMsgSheetSaved;
    if (!notes.heldBack.isEmpty())
        t += QStringLiteral("\n\r") + QString::fromUtf8(kMsgHeldBack).arg(notes.heldBack.join(QStringLiteral("\n\r")));
    if (!notes.keptDeletedNamed.isEmpty())
        t += QStringLiteral("\n\r") + QString::fromUtf8(kMsgKeptDeleted).arg(notes.keptDeletedNamed.join(QStringLiteral("\n\r")));
    if (!followedCard.isEmpty())
        t += QStringLiteral("\n\r") + QString::fromUtf8(kMsgFollowedCard).arg(followedCard.join(QStringLiteral("\n\r")));
    if (!sourcesChanged.isEmpty())
        t += QStringLiteral("\n\r") + QString::fromUtf8(kMsgSourcesChanged).arg(sourcesChanged.join(QStringLiteral("\n\r")));
    if (!notes.fedKindChanged.isEmpty())
        t += QStringLiteral("\n\r") + QString::fromUtf8(kMsgFedKindChanged).arg(notes.fedKindChanged.join(QStringLiteral("\n\r")));
    if (!persons.isEmpty())
        t += QStringLiteral("\n\r") + QString::fromUtf8(kMsgChangedByOthers).arg(persons.join(QStringLiteral("\n\r")));
    if (!writtenAgain.isEmpty())
        t += QStringLiteral("\n\r") + QString::fromUtf8(kMsgWrittenAgain).arg(writtenAgain.join(QStringLiteral("\n\r")));
    return t;
}

std::optional<Row> rowAsSaved(const SheetGrid& grid, const WorkingPeriod& month, const QString& pkod)
{
    if (grid.findRow(pkod) < 0)
        return std::nullopt;
    SheetGrid shown(grid);
    recalcSheet(shown);
    const int r = shown.findRow(pkod);
    if (r < 0)
        return std::nullopt;
    return toRow(sheetRowOf(shown, r, month.text()), savedFields());
}

SaveOutcome saveSheet(SheetStore& store, SheetGrid& grid, const WorkingPeriod& month, LoadedRows& loaded,
                      QStringList* changedByOthers, QStringList* deleted, SheetWriteNotes* notes)
{
    SheetWriteNotes own; // what a caller that asks for none is told of is shown here
    SheetWriteNotes& told = notes ? *notes : own;
    // A typed text that is no figure is refused before the recalculation rewrites it as another number.
    if (const QString m = firstCellFigureMessage(grid); !m.isEmpty()) {
        prompter().error(m);
        return SaveOutcome::Refused;
    }
    std::optional<std::vector<SheetRow>> rows;
    bool checked = false;
    std::vector<ChangedMeanwhile> meanwhile;
    const SaveOutcome out = saveUnderMonthLock(store.db(), month, [&](bool lockAgreed) {
        if (!checked) {
            // After the first question: a No leaves the grid as it was.
            checked = true;
            recalcSheet(grid);
            rows = savedRows(grid, month);
        }
        if (!rows)
            return RowsWrite{RowsWrite::Outcome::Refused, {}};
        meanwhile.clear();
        told.keptDeleted.clear();
        told.keptDeletedNamed.clear();
        told.heldBack.clear();
        return store.writeChanged(*rows, month, loaded, lockAgreed, &meanwhile, &told);
    }, [&]() { return wagesPaidOtherwiseText(store.db(), grid, month); });
    if (out == SaveOutcome::Saved && !notes && !own.heldBack.isEmpty())
        prompter().warning(QString::fromUtf8(kMsgHeldBack).arg(own.heldBack.join(QStringLiteral("\n\r"))));
    if (out != SaveOutcome::Saved || meanwhile.empty())
        return out;
    // Another copy's changes the save left in the file: the grid shows them as the file holds
    // them (totals too), and the persons are named.
    bool shown = false;
    QStringList taken; // the persons whose rows show another copy's figures from now on
    for (const ChangedMeanwhile& m : meanwhile) {
        if (changedByOthers)
            *changedByOthers << (m.file ? m.name : m.name + QString::fromUtf8(kMsgRowDeletedByOthers));
        const int r = grid.findRow(m.pkod);
        if (!m.file) {
            // Deleted by another copy and left alone here: the row leaves the sheet, so that no
            // later save writes it back unseen.
            grid.removeRow(r);
            loaded.forget(m.pkod);
            if (deleted)
                *deleted << m.pkod;
            shown = true;
            continue;
        }
        if (r < 0)
            continue;
        for (const QString& c : m.columns)
            showStored(grid, r, c, m.file->value(c));
        taken << m.pkod;
        shown = true;
    }
    if (shown)
        recalcSheet(grid);
    // What the grid shows now of another copy's rows is what this copy leaves as the file holds
    // it: a later save compares with it, so that only what this clerk types afterwards is his
    // change (and no figure of the other copy's is taken for his own at its next change).
    const QString monthText = month.text();
    for (const QString& code : std::as_const(taken))
        if (const int r = grid.findRow(code); r >= 0)
            loaded.setShown(code, toRow(sheetRowOf(grid, r, monthText), savedFields()));
    return out;
}

bool deleteSheet(SheetStore& store, const SheetGrid& grid, const WorkingPeriod& month, const QString& workplace)
{
    const QString monthName = month.monthName();
    const bool oneWorkplace = !workplace.isEmpty() && workplace != QLatin1String("Hepsi");
    QString q = oneWorkplace ? monthName + QStringLiteral(" ayına ait \"") + workplace
            + QStringLiteral("\" işyerinin puantajını kalıcı olarak silmek istediğinizden emin misiniz?")
                             : monthName + QStringLiteral(" ayına ait tüm puantajı kalıcı olarak silmek istediğinizden emin misiniz?");
    q += QStringLiteral("\n\r\n\rSilinen bu verilere tekrar ulaşmanız mümkün olmayacaktır!\n\r\n\rPuantaj kalıcı olarak silinsin mi?");
    if (prompter().yesNoCancel(q, Icon::Question, QStringLiteral("Velmora")) != Answer::Yes)
        return false;
    SheetPostingsRemoved postings; // named once the rows are gone
    if (!oneWorkplace) {
        store.removeMonth(month);
    } else {
        // Only the persons of this build who work at the workplace; other rows stay.
        QSet<QString> pkods;
        for (int r = 0; r < grid.dataRows(); ++r)
            if (grid.build(r).isyeri == workplace)
                pkods.insert(grid.text(r, col::Kod));
        store.removePersons(month, pkods);
    }
    if (const QString gone = postings.text(); !gone.isEmpty())
        prompter().info(gone);
    return true;
}

std::optional<SheetRow> openCorrection(const SheetStore& store, const WorkingPeriod& month, const QString& pkod,
                                       const QString& who)
{
    if (!store.hasMonth(month)) {
        prompter().info(QString::fromUtf8(kMsgSaveFirst));
        return std::nullopt;
    }
    if (std::optional<SheetRow> r = store.person(month, pkod))
        return r;
    prompter().info((who.isEmpty() ? QString() : who + QStringLiteral("\n\r")) + QString::fromUtf8(kMsgNoSavedRowOfPerson));
    return std::nullopt;
}

} // namespace velmora::attendance

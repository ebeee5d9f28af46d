/*
 * Builds the SELECT statements for the personnel list and runs them into one query model that the
 * bound views share. The free functions turn filters, search rows or a sort field into SQL text
 * plus values in placeholder order. PersonnelList::load runs such a statement, reads the rows,
 * titles the columns, goes to the first row and then emits reloaded. A pick in a bound view comes
 * back through onPicked and sets the session's chosen person, except while load places the row
 * itself. Stored order and cutoff feed rebuild, while search and showOrdered leave both alone.
 */
#include "personnel/personnel_list.h"

#include "common/database.h"
#include "common/fetch_rows.h"
#include "common/picked_row.h"
#include "common/session.h"
#include "common/turkish_text.h"
#include "personnel/pers_schema.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QSet>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace velmora {

namespace {

ListColumn c(const char* field, const char* title, bool hidden = false, bool isDate = false)
{
    return ListColumn{QString::fromLatin1(field), QString::fromUtf8(title), hidden, isDate};
}

const QString kNameField = QStringLiteral("adi");
const QString kFullName = QStringLiteral("adsoyad");

QString q(const QString& field) { return quoteIdent(field); }

// The selectable columns: the grid's, then the rest of `pers` without the photo.
QStringList selectedFields()
{
    // The grid's columns go in first, so position k in personnelListColumns() is also column k of
    // the model. setupPersonnelListGrid sets its delegates by that number and would format the
    // wrong columns if this order changed.
    QStringList out;
    for (const auto& col : personnelListColumns())
        out << col.field;
    // Seeding the set with the grid fields avoids selecting a column twice, and adding foto keeps
    // the photo bytes out of the rows; photo() reads them for one person.
    QSet<QString> seen(out.begin(), out.end());
    seen.insert(QStringLiteral("foto"));
    QStringList rest = declaredColumns(pers::table);
    // locate() searches by pid, so the column is added when the declared columns do not name it.
    if (!rest.contains(QStringLiteral("pid")))
        rest.prepend(QStringLiteral("pid"));
    for (const QString& f : rest)
        if (!seen.contains(f)) {
            out << f;
            seen.insert(f);
        }
    return out;
}

// Field names are put into the SQL text and cannot be bound, so this check decides which names may
// get there. The alias adsoyad passes too, because ORDER BY can use it.
bool isListField(const QString& field)
{
    return field == kFullName || selectedFields().contains(field);
}

QString selectClause()
{
    // coalesce is needed because joining with a NULL gives NULL, which would blank the whole name.
    // With adi Ali, soyadi Kaya and no previous surname the result is "Ali Kaya " with a blank at
    // the end.
    QStringList parts;
    for (const QString& f : selectedFields())
        parts << q(f);
    // Name, surname and previous surname as one text of at most 36 characters.
    parts << QStringLiteral("substr(coalesce(adi,'') || ' ' || coalesce(soyadi,'') || ' ' || "
                            "coalesce(kizlik_soyadi,''), 1, 36) AS adsoyad");
    return QStringLiteral("SELECT ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" FROM pers");
}

// Does not check the field itself: callers pass it through isListField or take it from a row that
// already passed. The collation named here must be known to the connection, or the statement
// fails.
QString orderClause(const QString& field, bool descending)
{
    return QStringLiteral(" ORDER BY %1 COLLATE %2 %3")
        .arg(q(field), QString::fromLatin1(kTurkishCollation),
             descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
}

// Holds one placeholder, so whoever adds this condition must add the cutoff to the values at the
// same point. With a cutoff of 1 March, an exit on 1 March stays in the list and one on the last
// day of February drops out; an empty or NULL exit date counts as still employed.
const QString kStillThere = QStringLiteral("(cikis_tarihi IS NULL OR cikis_tarihi = '' OR cikis_tarihi >= ?)");

} // namespace

const QList<ListColumn>& personnelListColumns()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const QList<ListColumn> cols{
        c("perno", "Per.No.", true), c("pkod", "Per. Kodu", true), c("adi", "Adı"), c("soyadi", "Soyadı"),
        c("kizlik_soyadi", "Önceki Soyadı"), c("cinsiyeti", "Cinsiyeti"), c("ev_telefon", "Ev Telefonu"),
        c("cep_tel", "Cep Telefonu"), c("giris_tarihi", "Giriş Tarihi", false, true),
        c("cikis_tarihi", "Çıkış Tarihi", false, true), c("calistigi_bolum", "Çalıştığı Bölüm"),
        c("gorevi", "Görevi"), c("tehlike_derecesi", "T.D."), c("aldigi_ucret_net", "Aldığı Net Ücret"),
        c("aldigi_ucret_brut", "Aldığı Brüt Ücret"), c("aldigi_ikramiye_say", "İkr.Say."),
        c("tckimlik", "TC Kimlik No"), c("vergino", "Vergi No"), c("sskno", "SGK Sicil No"),
        c("baba_adi", "Baba Adı"), c("anne_adi", "Anne Adı"), c("dogum_tarihi", "Doğum Tarihi", false, true),
        c("dogum_yeri", "Doğum Yeri"), c("medeni_hali", "Medeni Hali"), c("es_adi", "Eşinin Adı"),
        c("cocuk1_adi", "1.Çocuk Adı", true), c("cocuk2_adi", "2.Çocuk Adı", true),
        c("cocuk3_adi", "3.Çocuk Adı", true), c("sakatlik_derecesi", "Sak.D."), c("teror_magduru", "Terör Mağduru"),
        c("eski_hukumlu", "Eski Hükümlü mü"), c("emekli", "Emekli mi"),
        c("odenen_ihbar_tutari", "Ödenen İhbar tazminatı"), c("adres_genel", "Adres Genel"),
        c("adres_ilce", "İlçe"), c("adres_il", "İl"), c("adres_postakodu", "Posta Kodu"),
        c("aciklama", "Açıklama"), c("islemtarihi", "İşlem Tarihi", false, true), c("kullanici", "Kullanıcı"),
        c("ucret_bruttenmi", "Ücret Brütten mi"), c("mesai_katsay_plan", "Mesai Katsayısı"),
        c("mesai_katsay_pazar", "Mesai Pazar"), c("istencikisnedeni", "Çık.Ned."),
        c("SSKbelgeturu", "SGK Belge Türü"), c("SSKkanunno", "SGK Kanun No"),
        c("izinlioldugugun2", "İkinci İzin Günü"), c("izinlioldugugun", "İzinli Olduğu Gün"),
        c("izinlioldugugunyarim", "Yarım Gün İzinli"), c("bosnot1", "Meslek Kodu"),
        c("banka_subesi", "Meslek Adı"), c("diger", "Diğer Kesinti"), c("banka_adi", "Banka Adı"),
        c("banka_sube_kodu", "Banka Şube Kodu"), c("banka_hesap_no", "Banka Hesap No")};
    return cols;
}

QString personnelFieldTitle(const QString& field)
{
    // The joined name is not among the grid columns, so it needs its own title here. A field such
    // as pid, which has no title, falls through and is shown by its own name.
    if (field == kFullName)
        return QStringLiteral("Adı Soyadı");
    for (const auto& col : personnelListColumns())
        if (col.field == field)
            return col.title;
    return field;
}

QDate leaverCutoff(const WorkingPeriod& period)
{
    // Without a valid working month, today serves as the cutoff.
    return period.isValid() ? period.firstDay() : QDate::currentDate();
}

SqlText listRebuildSql(const ListFilters& f, const QDate& cutoff, const QString& sortField, bool descending)
{
    SqlText out{selectClause(), {}};
    // Conditions and values grow side by side because the placeholders are positional. Hiding
    // leavers and restricting the department gives two conditions, with the values cutoff, then
    // department.
    QStringList where;
    // The two leaver boxes contradict each other. With both ticked the whole block is skipped, the
    // workplace and department limits included, and every person is listed.
    const bool bothLeaverBoxes = f.hideLeavers && f.onlyLeavers;
    if (!bothLeaverBoxes) {
        if (f.hideLeavers) {
            where << kStillThere;
            out.values << dateValue(cutoff);
        } else if (f.onlyLeavers)
            where << QStringLiteral("(cikis_tarihi IS NOT NULL AND cikis_tarihi <> '')");
        if (f.restrictWorkplace) {
            where << QStringLiteral("isyeri = ?");
            out.values << f.workplace;
        }
        if (f.restrictDepartment) {
            where << QStringLiteral("calistigi_bolum = ?");
            out.values << f.department;
        }
    }
    if (!where.isEmpty())
        out.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    out.sql += orderClause(isListField(sortField) ? sortField : kNameField, descending);
    return out;
}

SqlText listSearchSql(const QList<SearchRow>& rows)
{
    // Filled rows are joined with AND, the spellings within a row with OR. The result is sorted by
    // the field of the last row used; if no row is used, the statement has neither WHERE nor ORDER
    // BY.
    SqlText out{selectClause(), {}};
    QStringList where;
    QString lastField;
    for (const SearchRow& r : rows) {
        // adsoyad is a valid list field but exists only as an alias in the select list, so it is
        // kept out of the conditions.
        if (r.text.isEmpty() || !isListField(r.field) || r.field == kFullName)
            continue;
        const QString forms[] = {r.text, TrUpperCase(r.text), TrLowerCase(r.text)};
        QStringList alternatives;
        for (const QString& form : forms) {
            if (r.field == kRestDayField) {
                alternatives << QStringLiteral("%1 = ?").arg(q(r.field));
                out.values << form;
            } else {
                // Matches the start of the field. Typing "Kaya" binds 4, Kaya, 4, KAYA, 4, kaya,
                // so a stored Kayahan is found. The length is taken from each form, as changing
                // case can change the length of a text.
                alternatives << QStringLiteral("substr(%1, 1, ?) = ?").arg(q(r.field));
                out.values << form.size() << form;
            }
        }
        where << QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        lastField = r.field;
    }
    if (!where.isEmpty())
        out.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")) + orderClause(lastField, false);
    return out;
}

SqlText listOrderedSql(const QString& orderField, bool descending, std::optional<QDate> cutoff)
{
    SqlText out{selectClause(), {}};
    if (cutoff) {
        out.sql += QStringLiteral(" WHERE ") + kStillThere;
        out.values << dateValue(*cutoff);
    }
    out.sql += orderClause(isListField(orderField) ? orderField : kNameField, descending);
    return out;
}

// ---- the list ----

PersonnelList::PersonnelList(QSqlDatabase db, QObject* parent)
    : QObject(parent), m_db(std::move(db)), m_model(new QSqlQueryModel(this)),
      m_selection(new QItemSelectionModel(m_model, this)), m_cutoff(leaverCutoff(session().period()))
{
    // A new working month changes only the cutoff. The rows on show stay as they are until the
    // next rebuild.
    connect(&session(), &Session::periodChanged, this,
            [this](const WorkingPeriod& p) { m_cutoff = leaverCutoff(p); });
    connect(m_selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { emit currentRowChanged(now.isValid() ? now.row() : -1); });
}

void PersonnelList::bind(QAbstractItemView* view)
{
    view->setModel(m_model);
    // Must follow setModel, which gives the view a fresh selection model of its own. Sharing this
    // one is what keeps the current row the same in each bound view.
    view->setSelectionModel(m_selection);
    // The person the clerk picks in any window showing the list is the one the program works
    // on next (the card, the SGK pages), whichever window that is.
    onPicked(view, [this](int row) {
        // A row without a pkod leaves the session's chosen person unchanged.
        const QString pkod = record(row).value(QStringLiteral("pkod")).toString();
        if (!pkod.isEmpty())
            session().choosePerson(pkod);
    });
}

void PersonnelList::onPicked(QAbstractItemView* view, std::function<void(int row)> step)
{
    // The flag is tested when the row changes, not when the view is connected, so one connection
    // serves for all later reloads.
    onRowPicked(view, [this, step = std::move(step)](int row) {
        if (!m_loading)
            step(row);
    });
}

int PersonnelList::column(const QString& field) const
{
    return m_model->record().indexOf(field);
}

void PersonnelList::load(const SqlText& statement)
{
    // The list counts as closed until the new rows have been read.
    m_open = false;
    m_model->clear();
    m_model->setQuery(exec(m_db, statement.sql, statement.values));
    // QSqlQueryModel can read a result in blocks, and rowCount() counts just the rows read so far.
    // Without this step setCurrentRow and locate could miss persons further down.
    fetchAllRows(*m_model);
    for (int k = 0; k < m_model->columnCount(); ++k)
        m_model->setHeaderData(k, Qt::Horizontal, personnelFieldTitle(m_model->record().fieldName(k)));
    m_open = true;
    // Only the automatic move to the first row is covered by the flag. The signal reloaded comes
    // after it, so its receivers already see the new current row.
    m_loading = true;
    setCurrentRow(0);
    m_loading = false;
    emit reloaded();
}

void PersonnelList::rebuild(const ListFilters& filters)
{
    if (m_sortField.isEmpty())
        m_sortField = kNameField;
    load(listRebuildSql(filters, m_cutoff, m_sortField, m_descending));
}

void PersonnelList::sortBy(const QString& field, const ListFilters& filters)
{
    if (!isListField(field))
        return;
    // Compares with the old sort field, so it must run before the next line. After a list sorted
    // by adi ascending, a click on adi gives descending, and a click on soyadi then starts
    // ascending again.
    m_descending = (field == m_sortField) ? !m_descending : false;
    m_sortField = field;
    rebuild(filters);
}

void PersonnelList::search(QList<SearchRow>& rows)
{
    // Must run before the statement is built, because the rest day is compared as a whole value
    // and not by its beginning.
    for (SearchRow& r : rows)
        if (!r.text.isEmpty() && r.field == kRestDayField)
            r.text = TrCapitalize(r.text);
    load(listSearchSql(rows));
}

void PersonnelList::showOrdered(const QString& orderField, bool descending, std::optional<QDate> cutoff)
{
    load(listOrderedSql(orderField, descending, cutoff));
}

void PersonnelList::close()
{
    // Clearing the model also releases its query on the database. The stored sort order and the
    // cutoff survive for the next rebuild.
    m_model->clear();
    m_open = false;
    emit reloaded();
}

int PersonnelList::rowCount() const
{
    return m_model->rowCount();
}

int PersonnelList::currentRow() const
{
    const QModelIndex i = m_selection->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void PersonnelList::setCurrentRow(int row)
{
    // A row out of range, which includes row 0 of an empty list, removes the selection, and
    // currentRow() then gives -1.
    if (row < 0 || row >= rowCount()) {
        m_selection->clear();
        return;
    }
    // The list already on the row (a window following the pick made in this list) keeps the
    // column a grid's Enter moved to.
    if (m_selection->currentIndex().row() == row && m_selection->isRowSelected(row))
        return;
    // Falls back to the first column if the result has no adi column.
    const int col = qMax(0, column(kNameField));
    m_selection->setCurrentIndex(m_model->index(row, col),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool PersonnelList::locate(int pid)
{
    const int col = column(QStringLiteral("pid"));
    // If the list has no pid column, as before the first load, col is -1 and the loop does not
    // run.
    for (int r = 0; col >= 0 && r < rowCount(); ++r)
        if (m_model->index(r, col).data().toInt() == pid) {
            setCurrentRow(r);
            return true;
        }
    return false;
}

QSqlRecord PersonnelList::record(int row) const
{
    // An empty record for a bad row lets currentValue() be called with no current row; it then
    // returns an invalid QVariant.
    return (row >= 0 && row < rowCount()) ? m_model->record(row) : QSqlRecord();
}

QByteArray PersonnelList::photo(int pid) const
{
    // No query is run for a pid of zero or less or on a closed database; the caller gets an empty
    // array.
    if (pid <= 0 || !m_db.isOpen())
        return {};
    return scalar(m_db, QStringLiteral("SELECT foto FROM pers WHERE pid = ?"), {pid}).toByteArray();
}

} // namespace velmora

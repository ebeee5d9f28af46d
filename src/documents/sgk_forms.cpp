/*
 * Fills the grids behind the social security forms, one prepare function per form. Each one resets
 * the grid, writes the header and the row labels and fills in the known values; except for Form 2
 * it also lists twelve payroll periods with their premium days, taken from the rows
 * payrollMonthsOf delivers. The period texts have to be in column 1 before the premium days are
 * written, since those are matched by that text. iabMarks stands apart: it returns memo texts and
 * touches no grid.
 */
#include "documents/sgk_forms.h"

#include "common/number_text.h"
#include "common/rounding.h"
#include "documents/amount_words.h"
#include "personnel/children.h"
#include "personnel/person_row.h"

#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace velmora::documents {

namespace {

// Health and vizite forms list premium days until 120 of them are shown.
constexpr int kDayLimit = 120;
// Unemployment insurance counts the premium days of the last three years.
constexpr int kThreeYearRows = 36;

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

QString dateText(const QDate& d) { return d.isValid() ? d.toString(kDateFormat) : QString(); }

void header(FormGrid& grid)
{
    grid.setCell(0, 0, QStringLiteral("Sıra"));
    grid.setCell(0, 1, QStringLiteral("İşlem Cinsi"));
    grid.setCell(0, 2, QStringLiteral("İşlem"));
    for (int r = 1; r < grid.rows(); ++r)
        grid.setCell(r, 0, QString::number(r));
}

// Texts land one per row in column 1, so their number fixes the rows below: 13 labels from row 1
// end at row 13, and the vizite periods start at 14. Adding a label means moving the row numbers
// in the caller.
void labels(FormGrid& grid, int firstRow, const QStringList& texts)
{
    for (int i = 0; i < texts.size(); ++i)
        grid.setCell(firstRow + i, 1, texts[i]);
}

void periods(FormGrid& grid, int firstRow, const QDate& reference)
{
    const QStringList p = twelvePeriods(reference);
    for (int i = 0; i < p.size(); ++i)
        grid.setCell(firstRow + i, 1, p[i]);
}

// The pointer leads into `months` and holds only while that vector is unchanged. Should a period
// occur twice, the first row wins.
const PayrollMonth* monthOf(const std::vector<PayrollMonth>& months, const QString& period)
{
    for (const PayrollMonth& m : months)
        if (m.period == period)
            return &m;
    return nullptr;
}

// Writes premium days into the twelve period rows until 120 days are shown; `more` adds the
// other columns of a written row.
template <class More>
void premiumDays(FormGrid& grid, int firstRow, const std::vector<PayrollMonth>& months, More more)
{
    // The total is tested before a row is added, so the last row may pass the limit: months of 29
    // days reach 116 after four, and the fifth still goes in, making 145. A period without payroll
    // data stays blank and does not end the list.
    int total = 0;
    for (int r = firstRow; r < firstRow + 12; ++r) {
        const PayrollMonth* m = monthOf(months, grid.cell(r, 1));
        if (!m || total >= kDayLimit)
            continue;
        grid.setCell(r, 2, QString::number(m->days));
        total += m->days;
        more(r, *m);
    }
}

void relativeLayout(FormGrid& grid, const QDate& today)
{
    // 21 rows are the header, 8 labels and 12 periods: rows 0, 1 to 8 and 9 to 20.
    grid.reset(21, 3);
    header(grid);
    labels(grid, 1, {QStringLiteral("Sigortalıya Yakınlığı"), QStringLiteral("T.C. Kimlik No"),
                     QStringLiteral("Adı ve  Soyadı"), QStringLiteral("Cinsiyeti"),
                     QStringLiteral("Uyruğu (Yabancı İse Ülke Adı)"), QStringLiteral("Doğum Yeri"),
                     QStringLiteral("Doğum Tarihi"), QStringLiteral("PRİM ÖDEME YIL-AY")});
    grid.setCell(8, 2, QStringLiteral("PRİM GÜN SAYISI"));
    periods(grid, 9, today);
}

} // namespace

// Drops every text the grid held; `rows` must not be negative, as the cast would turn it into a
// huge count.
void FormGrid::reset(int rows, int columns)
{
    m_rows = rows;
    m_columns = columns;
    m_cells.assign(std::size_t(rows), QStringList(columns));
}

QString FormGrid::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return {};
    return m_cells[std::size_t(row)][column];
}

// A write outside the grid is dropped silently, so a layout with too few rows shows up as lost
// text, not as a crash.
void FormGrid::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return;
    m_cells[std::size_t(row)][column] = text;
}

// Row 0 and column 0 stay, but the labels and periods of column 1 go too; the grid needs a new
// prepare before premium days can be matched.
void FormGrid::clearData()
{
    for (int r = 1; r < m_rows; ++r)
        for (int c = 1; c < m_columns; ++c)
            m_cells[std::size_t(r)][c].clear();
}

std::vector<PayrollMonth> payrollMonthsOf(const QSqlDatabase& db, const QString& pkod)
{
    std::vector<PayrollMonth> out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Newest first matters: prepareIab takes the front row as the latest wage and the first 36
    // rows as the last three years.
    q.prepare(QStringLiteral("SELECT bordro_ay, ssk_gun, ssk_matrahi, net_ucret, eksikgunnedeni, giris_tarihi, "
                             "cikis_tarihi FROM bordro WHERE personel_kodu = ? ORDER BY bordro_ay DESC"));
    q.addBindValue(pkod);
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
    // Entry and exit are only asked for presence: NULL and empty text count as none, and the date
    // itself is not checked.
    auto set = [&q](int i) { return !q.value(i).isNull() && !q.value(i).toString().isEmpty(); };
    while (q.next()) {
        PayrollMonth m;
        m.period = q.value(0).toString();
        m.days = q.value(1).toInt();
        m.earnings = q.value(2).toDouble();
        m.net = q.value(3).toDouble();
        // missingDayReason compares whole codes, so stray spaces would lose the reason.
        m.reasonCode = q.value(4).toString().trimmed();
        m.entry = set(5);
        m.exit = set(6);
        out.push_back(m);
    }
    return out;
}

// Starts with the month of the reference itself and goes back: February 2024 gives 202402, 202401,
// 202312 and so on to 202303. The reference must be a valid date, as the step over the year's
// start counts on a month from 1 to 12.
QStringList twelvePeriods(const QDate& reference)
{
    QStringList out;
    int year = reference.year(), month = reference.month();
    for (int i = 0; i < 12; ++i) {
        out << QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    return out;
}

// The number in the text belongs to the text and need not equal the code: "08" gives "7.Grev".
// Codes match with their leading zero, and a code not listed, such as "07", gives an empty text.
QString missingDayReason(const QString& code)
{
    static const QList<QPair<const char*, const char*>> reasons{
        {"01", "1.Hastalık"}, {"02", "2.Ücretsiz İzin"}, {"03", "3.Disiplin Cezası"}, {"04", "4.Gözaltına Alınma"},
        {"05", "5.Hükümlülükle"}, {"06", "6.Kısmi İstihdam"}, {"08", "7.Grev"}, {"09", "8.Lokavt"},
        {"10", "9.Genel hayatı etkileyen olaylar"}, {"11", "11.Doğal afetler"}};
    for (const auto& [c, text] : reasons)
        if (code == QLatin1String(c))
            return QString::fromUtf8(text);
    return {};
}

void prepareVizite(FormGrid& grid, const QDate& documentDate, const QDate& today, const QTime& now,
                   const std::vector<PayrollMonth>& months)
{
    grid.reset(26, 5);
    header(grid);
    labels(grid, 1, {QStringLiteral("Viziteye Çıkmak İçin İşyerinden Ayrıldığı Tarih"),
                     QStringLiteral("Viziteye Çıkmak İçin İşyerinden Ayrıldığı Saat"),
                     QStringLiteral("Son Bir Yıl İçindeki Toplam Ücretli İzin Gün Sayısı"), QStringLiteral("İŞ KAZASININ"),
                     QStringLiteral("Olduğu Tarihte Çalışan Toplam İşçi Sayısı "),
                     QStringLiteral("Olduğu Sırada Sigortalının Yaptığı İş ve Bu İşin Mahiyeti"),
                     QStringLiteral("Oluş Şekli"), QStringLiteral("Meydana Geldiği Yer"), QStringLiteral("Olduğu Tarih"),
                     QStringLiteral("Olduğu Saat"), QStringLiteral("Olduğu Günün İşbaşı Saati"),
                     QStringLiteral("Olduğunu Gören Tanıkların Adı ve Soyadları"), QStringLiteral("PRİM ÖDEME YIL-AY")});
    grid.setCell(1, 2, dateText(documentDate));
    grid.setCell(2, 2, now.toString(QStringLiteral("HH:mm")));
    grid.setCell(13, 2, QStringLiteral("PRİM GÜN SAYISI"));
    grid.setCell(13, 3, QStringLiteral("Ücretler - Rakamla"));
    grid.setCell(13, 4, QStringLiteral("Ücretler - Yazıyla"));
    periods(grid, 14, today);
    premiumDays(grid, 14, months, [&grid](int r, const PayrollMonth& m) {
        grid.setCell(r, 3, formatNumber(m.earnings, QStringLiteral("#,###.00")));
        grid.setCell(r, 4, TutariYaziyaCevir(m.earnings, 0, QStringLiteral("TL"), QString()));
    });
}

void prepareSpouse(FormGrid& grid, const PersonRow& person, const QDate& today, const std::vector<PayrollMonth>& months)
{
    relativeLayout(grid, today);
    grid.setCell(1, 2, QStringLiteral("Eşi"));
    grid.setCell(2, 2, person.text(QStringLiteral("cocuk2_adi")));
    grid.setCell(3, 2, person.text(QStringLiteral("es_adi")) + QLatin1Char(' ') + person.text(QStringLiteral("soyadi")));
    // The spouse's sex is derived as the opposite of the person's: "E" gives Kadın, anything else,
    // empty included, gives Erkek.
    grid.setCell(4, 2, person.text(QStringLiteral("cinsiyeti")) == QLatin1String("E") ? QStringLiteral("Kadın")
                                                                                       : QStringLiteral("Erkek"));
    grid.setCell(5, 2, QStringLiteral("T.C."));
    premiumDays(grid, 9, months, [](int, const PayrollMonth&) {});
}

void prepareChild(FormGrid& grid, const PersonRow& person, const std::optional<ChildRow>& child, const QDate& today,
                  const std::vector<PayrollMonth>& months)
{
    // Without a child the number, birthplace and birth date stay empty and the name cell holds a
    // space and the surname.
    relativeLayout(grid, today);
    const QString sex = child ? child->cinsiyeti : QString();
    grid.setCell(1, 2, sex == QLatin1String("E") ? QStringLiteral("Oğlu") : QStringLiteral("Kızı"));
    grid.setCell(2, 2, child ? child->tckimlikno : QString());
    grid.setCell(3, 2, (child ? child->cocuk_adi : QString()) + QLatin1Char(' ') + person.text(QStringLiteral("soyadi")));
    grid.setCell(4, 2, sex == QLatin1String("K") ? QStringLiteral("Kız") : QStringLiteral("Erkek"));
    grid.setCell(5, 2, QStringLiteral("T.C."));
    grid.setCell(6, 2, child ? child->dogumyeri : QString());
    grid.setCell(7, 2, child ? dateText(child->dogumtarihi) : QString());
    premiumDays(grid, 9, months, [](int, const PayrollMonth&) {});
}

void prepareIab(FormGrid& grid, const PersonRow& person, const QString& exitReasonText, const QDate& documentDate,
                const std::vector<PayrollMonth>& months)
{
    grid.reset(27, 5);
    header(grid);
    labels(grid, 1, {QStringLiteral("Sandık adı (506 Kanun Geç.20.madd.)"),
                     QStringLiteral("Sandık sicil no (506 Kanun Geç.20.madd.)"), QStringLiteral("İşten çıkış tarihi"),
                     QStringLiteral("İşten çıkış nedeni"), QStringLiteral("İşyeri ticaret sicil no"),
                     QStringLiteral("Kuruluş tarihi (gün/ay/yıl)"), QStringLiteral("Ana çalışma alanı"),
                     QStringLiteral("Son üç yıl içinden bu işyerindeki işsizlik"),
                     QStringLiteral("sigortası prim ödeme gün sayısı"), QStringLiteral("Bildirgenin verileceği İŞKUR birimi"),
                     QStringLiteral("Düzenleme tarihi (gün/ay/yıl)"), QStringLiteral("Sigortalıya tebliğ tarihi (gün/ay/yıl)"),
                     QStringLiteral("Son aldığı aylık net ücret"), QStringLiteral("PRİM ÖDEME YIL-AY")});
    const QString exitText = dateText(person.date(QStringLiteral("cikis_tarihi")));
    grid.setCell(3, 2, exitText);
    grid.setCell(4, 2, exitReasonText);
    grid.setCell(11, 2, dateText(documentDate));
    grid.setCell(12, 2, exitText);
    grid.setCell(14, 2, QStringLiteral("PRİM GÜN SAYISI"));
    grid.setCell(14, 3, QStringLiteral("Ücretler - Rakamla"));
    grid.setCell(14, 4, QStringLiteral("Eksik gün nedeni"));
    // Here the periods count back from the document date, not from today as in the vizite and
    // relatives' forms.
    periods(grid, 15, documentDate);

    double lastNet = 0;
    // The net wage is scaled to a 30-day month: 10000 for 20 days gives 15000. No rows, no
    // positive net or no days leave 0, which also avoids dividing by zero.
    if (!months.empty() && months.front().net > 0 && months.front().days > 0)
        lastNet = R2(months.front().net / months.front().days * 30);
    grid.setCell(13, 2, formatNumber(lastNet, QStringLiteral("#,###.00")) + QStringLiteral(" TL"));

    premiumDays(grid, 15, months, [&grid](int r, const PayrollMonth& m) {
        grid.setCell(r, 3, formatNumber(m.earnings, QStringLiteral("#,###.00")) + QStringLiteral(" TL"));
        // Both prepends put their text in front, so exit comes before entry and entry before the
        // reason: a month with both, 25 days and code "01" reads "13.İşten çıkış, 12.İşe giriş,
        // 1.Hastalık".
        QString reason;
        if (m.days < 30)
            reason = missingDayReason(m.reasonCode);
        if (m.entry)
            reason.prepend(QStringLiteral("12.İşe giriş, "));
        if (m.exit)
            reason.prepend(QStringLiteral("13.İşten çıkış, "));
        grid.setCell(r, 4, reason);
    });

    // Sums up to 36 rows straight from the payroll list, untouched by the 120-day limit of the
    // period rows; 36 months of 30 days give 1080.
    qint64 threeYears = 0;
    for (std::size_t i = 0; i < months.size() && i < std::size_t(kThreeYearRows); ++i)
        threeYears += months[i].days;
    // The label runs over rows 8 and 9, and the figure stands beside its second half.
    grid.setCell(9, 2, QString::number(threeYears) + QStringLiteral(" gün"));
}

void prepareForm2(FormGrid& grid, const QString& companyName)
{
    grid.reset(25, 3);
    header(grid);
    labels(grid, 1, {QStringLiteral("Türü \"İşyeri\""), QStringLiteral("Türü \"Konut\""), QStringLiteral("Türü \"Yurt\""),
                     QStringLiteral("Bulunduğu Bucak/Köy"), QStringLiteral("Bulunduğu Mevki/Semt"),
                     QStringLiteral("Bulunduğu Cadde/Sokak"), QStringLiteral("Bulunduğu Bina No"),
                     QStringLiteral("Bulunduğu Telefon No"), QStringLiteral("BD TC Kimlik No"),
                     QStringLiteral("BD Soyadı Adı"), QStringLiteral("BD Baba ve Ana Adı"),
                     QStringLiteral("BD Doğum Yeri ve Tarihi"), QStringLiteral("BD Uyruğu"),
                     QStringLiteral("BD Konut Adresi"), QStringLiteral("BD Tel No"), QStringLiteral("BD İşyerinde Sahibi"),
                     QStringLiteral("BD İşyerinde Kiracı"), QStringLiteral("BD İşeyrinde Sorumlu İşl."),
                     QStringLiteral("BD Konutta Yö.Veya Yet.Üye"), QStringLiteral("BD Konutta Kiracı"),
                     QStringLiteral("BD Konutta Sor.İşletmeci"), QStringLiteral("Belgeyi Alanın Adı Soyadı"),
                     QStringLiteral("Belgeyi Alanın Rütbesi"), QStringLiteral("Belgeyi Alanın Görevi")});
    // Only this value is filled in here; loadForm2Values reloads rows 2 to 24 and so leaves the
    // company name alone.
    grid.setCell(1, 2, companyName);
}

MemoWrites iabMarks(const PersonRow& person)
{
    MemoWrites w;
    const QString sex = person.text(QStringLiteral("cinsiyeti"));
    // The other box is emptied explicitly, so a mark already in the template cannot stay beside
    // the new one; any other sex value writes neither box.
    if (sex == QLatin1String("E"))
        w = {literal(QStringLiteral("Memo21"), QStringLiteral("X")), literal(QStringLiteral("Memo22"), QString())};
    else if (sex == QLatin1String("K"))
        w = {literal(QStringLiteral("Memo22"), QStringLiteral("X")), literal(QStringLiteral("Memo21"), QString())};
    const QString degree = person.text(QStringLiteral("sakatlik_derecesi")).trimmed();
    struct Mark { const char* degree; const char* caption; const char* box; };
    static const Mark marks[] = {{"0", "Sakatlık derecesi %", nullptr},
                                 {"1", "Sakatlık derecesi % 80", "Memo33"},
                                 {"2", "Sakatlık derecesi % 60", "Memo32"},
                                 {"3", "Sakatlık derecesi % 40", "Memo31"}};
    // A known degree sets the caption and all three boxes: "2" puts X in Memo32 and empties Memo33
    // and Memo31, "0" empties all three. An unlisted degree writes nothing, leaving the template
    // as it is.
    for (const Mark& m : marks) {
        if (degree != QLatin1String(m.degree))
            continue;
        w.push_back(literal(QStringLiteral("Memo26"), QString::fromUtf8(m.caption)));
        for (const char* box : {"Memo33", "Memo32", "Memo31"})
            w.push_back(literal(QString::fromLatin1(box),
                                m.box && qstrcmp(box, m.box) == 0 ? QStringLiteral("X") : QString()));
    }
    return w;
}

} // namespace velmora::documents

/*
 * Fills the report layouts of the leave windows and one Excel sheet with rows the caller has
 * already read. Company data is first copied into a PrintCompany; the employer memos and the logo
 * path are worked out separately and passed in. Each report function opens its layout by name,
 * returns nullptr when that gives none, binds in-memory tables under fixed dataset names, sets the
 * memos and hands the report to the caller, who owns it. Dataset, column and memo names must
 * therefore stay in step with the layouts.
 */
#include "leave/leave_prints.h"

#include "common/connections.h"
#include "common/paths.h"
#include "common/row_fields.h"
#include "common/session.h"
#include "shell/company_registry.h"

#include <QFileInfo>

namespace velmora::leave {

using reporting::MemoryTable;
using reporting::Report;

namespace {

// The first argument of Report::open(); the second picks a report under it, so kTizintakip serves
// the five register reports and kTyillikizinkullanim three of the annual leave ones.
const QString kTizintakip = QStringLiteral("TizintakipF");
const QString kTyillikizin = QStringLiteral("TyillikizinF");
const QString kTyillikizinkullanim = QStringLiteral("TyillikizinkullanimF");
const QString kPicture = QStringLiteral("Picture1");

std::shared_ptr<MemoryTable> companyTable(const PrintCompany& c)
{
    auto t = std::make_shared<MemoryTable>(
        QStringList{QStringLiteral("kodu"), QStringLiteral("firmaadi"), QStringLiteral("adres"), QStringLiteral("ilce"),
                    QStringLiteral("il"), QStringLiteral("vergino"), QStringLiteral("mail"),
                    QStringLiteral("veriyolu"), QStringLiteral("web"), QStringLiteral("sgkno")});
    // Values go in by position, so this order must match the column list above.
    t->addRow({c.kodu, c.firmaadi, c.adres, c.ilce, c.il, c.vergino, c.mail, c.veriyolu, c.web, c.sgkNumber});
    return t;
}

// One row of a table's values as a dataset of one line.
std::shared_ptr<MemoryTable> oneRow(const Row& row)
{
    // A QVariantMap iterates in key order, so keys() and the loop below agree and each value lands
    // under its own column.
    const QVariantMap held = row.toMap();
    auto t = std::make_shared<MemoryTable>(QStringList(held.keys()));
    std::vector<QVariant> values;
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        values.push_back(it.value());
    t->addRow(std::move(values));
    return t;
}

std::shared_ptr<MemoryTable> annualTable(const std::vector<AnnualRow>& rows, FieldList<AnnualRow> fields)
{
    QStringList names;
    // The column names come from a default AnnualRow, so a table without rows still has its
    // columns. The two computed columns follow them, and the loop below must push its values in
    // that same order.
    const Row sample = toRow(AnnualRow{}, fields);
    names = sample.toMap().keys();
    names << QStringLiteral("kalan") << QStringLiteral("kullanim");
    auto t = std::make_shared<MemoryTable>(names);
    for (const AnnualRow& r : rows) {
        const QVariantMap row = toRow(r, fields).toMap();
        std::vector<QVariant> values;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            values.push_back(it.value());
        values.push_back(r.kalan());
        values.push_back(r.yenibostext1 + r.yenibostext2 + r.yenibostext3);
        t->addRow(std::move(values));
    }
    return t;
}

void showLogo(Report& r, const QString& logoFile)
{
    // An empty path is not loaded at all, and a picture that fails to load is hidden like a
    // missing one.
    const bool shown = !logoFile.isEmpty() && r.loadPicture(kPicture, logoFile);
    r.setVisible(kPicture, shown);
}

std::shared_ptr<MemoryTable> sumsTable(const std::vector<LeaveSums>& rows)
{
    auto t = std::make_shared<MemoryTable>(QStringList{
        QStringLiteral("pkod"), QStringLiteral("adi"), QStringLiteral("soyadi"), QStringLiteral("izin_gun_top"),
        QStringLiteral("izin_saat_top"), QStringLiteral("dusulecek_ucret_top"), QStringLiteral("izin_isgunu_top"),
        QStringLiteral("izin_hafta_tatili_top"), QStringLiteral("izin_bayram_gunu_top"),
        QStringLiteral("izin_resmi_tatil_top"), QStringLiteral("izinguntop")});
    // The days go in twice, as "izin_gun_top" and again as "izinguntop"; the religious count comes
    // before the official one, as in the columns above.
    for (const LeaveSums& s : rows)
        t->addRow({s.pkod, s.adi, s.soyadi, s.days, s.hours, s.deductedDays, s.workdays, s.rest, s.religious,
                   s.official, s.days});
    return t;
}

} // namespace

PrintCompany PrintCompany::of(const shell::CompanyRow& row)
{
    PrintCompany c;
    const auto t = [&](const char* f) { return row.text(QString::fromLatin1(f)).trimmed(); };
    c.kodu = t("kodu");
    c.firmaadi = t("firmaadi");
    c.adres = t("adres");
    c.ilce = t("ilce");
    c.il = t("il");
    c.vergino = t("vergino");
    c.mail = t("mail");
    c.veriyolu = t("veriyolu");
    c.web = t("web");
    QStringList parts;
    for (const char* f : {"sskM", "sskISKOLU", "sskUNITEY", "sskUNITEE", "sskISYERISIRA", "sskILKODU", "sskILCE",
                          "sskKONTROL", "sskARACI"})
        parts << t(f);
    // Empty parts keep their place, so there are always eight dashes and a part can be told by its
    // position: 2, 1234 and an empty third part begin "2-1234--".
    c.sgkNumber = parts.join(u'-');
    return c;
}

// Tries the registry row of the session's code, then the first row of the company database, then
// the session itself. An exception in either lookup goes straight to the last step, so an error in
// the registry also skips the company database; the address and number fields then stay empty.
PrintCompany PrintCompany::current()
{
    const QString code = session().companyCode();
    try {
        if (auto row = shell::CompanyTable(connections().db(Conn::Genel)).byCode(code))
            return of(*row);
        if (auto row = shell::CompanyTable(connections().db(Conn::Company)).first())
            return of(*row);
    } catch (const std::exception&) {
        // Without a registry row the prints show only the code and name of the session.
    }
    PrintCompany c;
    c.kodu = code;
    c.firmaadi = session().companyName();
    return c;
}

QString PrintCompany::addressMemo() const { return adres + u'\n' + ilce + QStringLiteral(" / ") + il; }

QString companyLogoFile(const QString& code)
{
    if (code.trimmed().isEmpty())
        return {};
    // Both spellings are tried because some file systems tell case apart. The data root is
    // searched completely first, so a logo put there wins over a shipped one.
    for (const QString& name : {code + QStringLiteral(".BMP"), code + QStringLiteral(".bmp")}) {
        if (const QString f = Paths::data(name); QFileInfo(f).isFile())
            return f;
    }
    for (const QString& name : {code + QStringLiteral(".BMP"), code + QStringLiteral(".bmp")}) {
        if (const QString f = Paths::shipped(name); QFileInfo(f).isFile())
            return f;
    }
    return {};
}

std::optional<Row> workplaceNamed(const QSqlDatabase& companyDb, const QString& name)
{
    if (name.trimmed().isEmpty() || !companyDb.isOpen())
        return std::nullopt;
    try {
        return RowStore(companyDb, QStringLiteral("isyeri"))
            .first(Where(QStringLiteral("anaisyeri"), name), {Order{QStringLiteral("bid")}});
    } catch (const std::exception&) {
        // A failed query counts as no workplace, so employerMemos() then gives the company's own
        // address and number.
        return std::nullopt;
    }
}

EmployerMemos employerMemos(const PrintCompany& c, const std::optional<Row>& workplace)
{
    const QString tail = QStringLiteral("\nVergi No:") + c.vergino + QStringLiteral("\nMersis No:") + c.mail;
    // With a workplace both memos come from its row, and an empty field there is not filled from
    // the company. Just the tax number and the `mail` value printed after "Mersis No:" remain the
    // company's.
    if (workplace)
        return {workplace->text(QStringLiteral("altisyeri2")) + u' ' + workplace->text(QStringLiteral("altisyeri3")),
                workplace->text(QStringLiteral("altisyeri1")) + u' ' + workplace->text(QStringLiteral("aciklama")) +
                    tail};
    return {c.addressMemo(), c.sgkNumber + tail};
}

std::unique_ptr<Report> registerRequestForm(RequestForm form, const Row& leave, const Row& person,
                                            const PrintCompany& company, const EmployerMemos& memos,
                                            const QString& logoFile)
{
    // Indexed by the value of RequestForm, so the order must follow the enum: Unpaid 0, Excuse 1,
    // Hourly 2. A new form needs a name here, or the index runs past the array.
    static const char* names[] = {"ucretsizizinReport", "mazeretReport", "saatlikizinReport"};
    auto r = Report::open(kTizintakip, QString::fromLatin1(names[int(form)]));
    if (!r)
        return nullptr;
    // A copy, so the caller's row does not gain the two print columns set below.
    Row l = leave;
    // The hours' boxes print as "HH:MM" whatever the stored form.
    l.set(QStringLiteral("cikis_saati"), timeText(leave.value(QStringLiteral("izin_cikis_saati"))));
    l.set(QStringLiteral("donus_saati"), timeText(leave.value(QStringLiteral("izin_donus_saati"))));
    r->bindDataset(QStringLiteral("firma"), companyTable(company));
    r->bindDataset(QStringLiteral("izin"), oneRow(l));
    r->bindDataset(QStringLiteral("kisi"), oneRow(person));
    r->setMemoText(QStringLiteral("Memo61"), memos.address);
    r->setMemoText(QStringLiteral("Memo18"), memos.registration);
    showLogo(*r, logoFile);
    return r;
}

std::unique_ptr<Report> registerListReport(const std::vector<Row>& rows, const LeaveSums& totals,
                                           const PrintCompany& company)
{
    auto r = Report::open(kTizintakip, QStringLiteral("genelReport"));
    if (!r)
        return nullptr;
    // This list gives both the column names and the keys read from each row, so the two cannot
    // drift apart.
    QStringList fields{QStringLiteral("pkod"),          QStringLiteral("adi"),           QStringLiteral("soyadi"),
                       QStringLiteral("kizlik_soyadi"), QStringLiteral("izin_cikis_tarihi"),
                       QStringLiteral("izin_donus_tarihi"), QStringLiteral("izin_cikis_saati"),
                       QStringLiteral("izin_donus_saati"), QStringLiteral("izin_gun"), QStringLiteral("izin_saat"),
                       QStringLiteral("ucretten_dusulecek"), QStringLiteral("izin_nedeni"), QStringLiteral("aciklama"),
                       QStringLiteral("izin_basvuru_tarihi")};
    auto list = std::make_shared<MemoryTable>(fields);
    for (const Row& row : rows) {
        std::vector<QVariant> v;
        for (const QString& f : fields) {
            // The suffix picks the two clock times and leaves "izin_saat" to the last branch; the
            // deduction flag prints as E or H.
            if (f.endsWith(QLatin1String("_saati")))
                v.push_back(timeText(row.value(f)));
            else if (f == QLatin1String("ucretten_dusulecek"))
                v.push_back(row.flag(f) ? QStringLiteral("E") : QStringLiteral("H"));
            else
                v.push_back(row.value(f));
        }
        list->addRow(std::move(v));
    }
    r->bindDataset(QStringLiteral("firma"), companyTable(company));
    r->bindDataset(QStringLiteral("izintakipQuery"), list);
    r->bindDataset(QStringLiteral("izintakiptopQuery"), sumsTable({totals}));
    r->setMemoText(QStringLiteral("AdresMemo"), company.addressMemo());
    // The memo takes the application date of the first row listed; the check is needed because
    // front() on an empty vector is undefined.
    r->setMemoText(QStringLiteral("BasvuruMemo"),
                   rows.empty() ? QString()
                                : rows.front().date(QStringLiteral("izin_basvuru_tarihi")).toString(QStringLiteral("dd.MM.yyyy")));
    return r;
}

QString rangeTitle(const QDate& first, const QDate& last)
{
    return u'(' + first.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
           last.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(") İZİN RAPORU");
}

// The person rows and the one-line totals share the columns of sumsTable(). The totals are bound
// as given and not summed here, so the caller must take both from the same leaves.
std::unique_ptr<Report> registerTotalReport(const std::vector<LeaveSums>& persons, const LeaveSums& listTotals,
                                            const PrintCompany& company, const QDate& first, const QDate& last)
{
    auto r = Report::open(kTizintakip, QStringLiteral("frReport1"));
    if (!r)
        return nullptr;
    r->bindDataset(QStringLiteral("firma"), companyTable(company));
    r->bindDataset(QStringLiteral("puantajQuery"), sumsTable(persons));
    r->bindDataset(QStringLiteral("izintakiptopQuery"), sumsTable({listTotals}));
    r->setMemoText(QStringLiteral("AdresMemo"), company.addressMemo());
    r->setMemoText(QStringLiteral("Memo3"), rangeTitle(first, last));
    return r;
}

XlsxWriter registerRangeBook(const std::vector<LeaveSums>& persons, const QString& firmaadi, const QDate& first,
                             const QDate& last)
{
    XlsxWriter book;
    const XlsxStyle bold{true, 0, {}};
    const XlsxStyle title{true, 14, {}};
    const char* heads[] = {"SN", "Kodu", "Adı Soyadı", "İzin Gün Toplamı", "İzin Saat Toplamı", "Ücretten Düşülecek Gün",
                           "İzin İşgünü", "İzin Hafta Tatili", "İzin Bayram Günü", "İzin Resmi Tatil"};
    for (int c = 0; c < 10; ++c)
        book.setText(2, c, QString::fromUtf8(heads[c]), bold);
    // Rows are 0-based: 0 and 1 hold the titles, 2 the headings, and persons start at 3, which is
    // row 4 of the sheet. The serial number row - 2 therefore begins at 1.
    int row = 3;
    std::array<double, 7> sums{};
    for (const LeaveSums& s : persons) {
        book.setNumber(row, 0, row - 2);
        book.setText(row, 1, s.pkod);
        book.setText(row, 2, s.adi + u' ' + s.soyadi);
        const double v[] = {s.days, s.hours, s.deductedDays, s.workdays, s.rest, s.religious, s.official};
        for (int k = 0; k < 7; ++k) {
            book.setNumber(row, 3 + k, v[k]);
            sums[k] += v[k];
        }
        ++row;
    }
    book.setText(0, 0, firmaadi, title);
    book.setText(1, 0, rangeTitle(first, last), title);
    const int n = int(persons.size());
    // With 2 persons the data fills sheet rows 4 and 5, row 6 stays blank and the total stands in
    // row 7 (0-based 6).
    const int totalRow = n + 4; // 0-based: the sheet's row n + 5
    book.setText(totalRow, 2, QStringLiteral("TOPLAM TUTARLAR"), bold);
    for (int k = 0; k < 7; ++k) {
        const QString col = XlsxWriter::columnName(3 + k);
        // For k = 0 and 2 persons this gives =SUM(D4:D5), as n + 3 is the last data row. The sum
        // added up in the loop above is passed along with the formula.
        book.setFormula(totalRow, 3 + k, QStringLiteral("=SUM(") + col + QStringLiteral("4:") + col + QString::number(n + 3) + u')', sums[k], bold);
    }
    book.fitColumns();
    return book;
}

std::unique_ptr<Report> annualLeaveBook(const std::vector<AnnualRow>& entitlements, const Row& person,
                                        const PrintCompany& company, const QString& addressMemo,
                                        const QString& logoFile)
{
    auto r = Report::open(kTyillikizin, QStringLiteral("frReport23"));
    if (!r)
        return nullptr;
    r->bindDataset(QStringLiteral("firma"), companyTable(company));
    r->bindDataset(QStringLiteral("kisi"), oneRow(person));
    r->bindDataset(QStringLiteral("yillikizintakipQuery"), annualTable(entitlements, entitlementFields()));
    r->setMemoText(QStringLiteral("Memo12"), addressMemo);
    showLogo(*r, logoFile);
    const bool logo = !logoFile.isEmpty();
    for (const char* m : {"Memo11", "Memo14", "Memo15", "Memo22"})
        r->setVisible(QString::fromLatin1(m), !logo);
    return r;
}

// The entitlement must already have this usage taken off, because its kalan() is printed as the
// balance after. With 9 days left and 5 used the form shows 14 before and 9 after. Both rows go in
// as tables of one line, each with its own field list.
std::unique_ptr<Report> annualRequestForm(bool withApprovals, const AnnualRow& usage, const AnnualRow& entitlement,
                                          const Row& person, const PrintCompany& company, const EmployerMemos& memos,
                                          const QString& logoFile)
{
    auto r = Report::open(kTyillikizinkullanim, withApprovals ? QStringLiteral("Talep2Report") : QStringLiteral("frReport13"));
    if (!r)
        return nullptr;
    r->bindDataset(QStringLiteral("firma"), companyTable(company));
    r->bindDataset(QStringLiteral("kisi"), oneRow(person));
    r->bindDataset(QStringLiteral("kullanim"), annualTable({usage}, usageFields()));
    r->bindDataset(QStringLiteral("hak"), annualTable({entitlement}, entitlementFields()));
    r->setMemoText(QStringLiteral("Memo61"), memos.address);
    r->setMemoText(QStringLiteral("Memo18"), memos.registration);
    // The balance before the usage puts its days back onto what is left after it.
    r->setMemoText(QStringLiteral("KalanOnceMemo"), QString::number(entitlement.kalan() + usage.used()));
    r->setMemoText(QStringLiteral("KalanSonraMemo"), QString::number(entitlement.kalan()));
    showLogo(*r, logoFile);
    return r;
}

std::unique_ptr<Report> annualUsageList(const std::vector<AnnualRow>& usages, const AnnualRow& entitlement,
                                        const PrintCompany& company)
{
    auto r = Report::open(kTyillikizinkullanim, QStringLiteral("KullanimDetayReport"));
    if (!r)
        return nullptr;
    r->bindDataset(QStringLiteral("firma"), companyTable(company));
    r->bindDataset(QStringLiteral("hak"), annualTable({entitlement}, entitlementFields()));
    r->bindDataset(QStringLiteral("yillikizinkullanimQuery"), annualTable(usages, usageFields()));
    r->setMemoText(QStringLiteral("AdresMemo"), company.addressMemo());
    // This list takes no logo file, so the picture is hidden outright instead of through
    // showLogo().
    r->setVisible(kPicture, false);
    return r;
}

} // namespace velmora::leave

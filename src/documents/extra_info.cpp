/*
 * Turns the extra-information grid of a document into the list of memo texts its report template
 * needs, and keeps the Form 2 answers in an ini file between uses. The document kind decides the
 * template, the cells that can be typed in and the function that builds the writes, so these must
 * agree on the same row numbers. Column 1 holds captions or periods, and the entries start in
 * column 2. The builders only read the grid; a malformed period on the visit and relatives' forms
 * stops them with a PeriodCellError before any list is returned.
 */
#include "documents/extra_info.h"

#include "common/ini_file.h"
#include "common/paths.h"
#include "common/working_period.h"

#include <QFile>

namespace velmora::documents {

namespace {

// Section and key names ("Hucre" plus the row number) tie saved files to grid rows; changing
// either, or renumbering rows, would detach values already stored.
const QString kForm2Section = QStringLiteral("Grid1Form2");

QString col2(const FormGrid& grid, int row) { return grid.cell(row, 2); }

// Year (first four characters) and month name (last two) of a period cell.
QPair<QString, QString> periodParts(const FormGrid& grid, int row)
{
    // Year and month are taken from the two ends, so "202403" and "2024/03" both give 2024 and
    // March. The minimum of six characters keeps the two parts from overlapping: "20101" would
    // otherwise pass as 2010 and 01, sharing a digit. "2024/3" is refused, because its last two
    // characters are not a number.
    const QString p = grid.cell(row, 1).trimmed();
    bool yearOk = false, monthOk = false;
    const int year = p.left(4).toInt(&yearOk);
    const int month = p.right(2).toInt(&monthOk);
    if (p.size() < 6 || !yearOk || !monthOk || year <= 0 || month < 1 || month > 12)
        throw PeriodCellError(row, p);
    return {p.left(4), WorkingPeriod::monthName(month)};
}

MemoWrite lit(const char* memo, const QString& text) { return literal(QString::fromLatin1(memo), text); }

// Indexed by grid row, so index 0 is unused. Rows 14 and 15 are null because form2Writes joins
// them into one memo; a null entry makes its loop skip the row.
const char* const kForm2Memos[25] = {nullptr,   "Memo1",   "Memo16",  "Memo18",  "Memo147", "Memo155", "Memo161",
                                     "Memo167", "Memo165", "Memo65",  "Memo45",  "Memo47",  "Memo49",  "Memo68",
                                     nullptr,   nullptr,   "Memo53",  "Memo54",  "Memo58",  "Memo70",  "Memo71",
                                     "Memo72",  "Memo89",  "Memo91",  "Memo93"};

} // namespace

// what() carries a fixed English text, while the message for the user names the row and quotes the
// cell. The text is inserted last, so a percent sign typed in the cell is not taken for a
// placeholder.
PeriodCellError::PeriodCellError(int row, const QString& text)
    : std::runtime_error("period cell is not a year and month"), m_row(row),
      m_message(QStringLiteral("%1. satırdaki dönem \"%2\" geçerli bir yıl ve ay değil. Lütfen düzeltiniz.").arg(row).arg(text))
{
}

// The two relatives' documents share a template; relativeWrites gives them their different titles
// and wording. None yields an empty name.
QString templateOfKind(ExtraKind kind)
{
    switch (kind) {
    case ExtraKind::Vizite: return QStringLiteral("frReport2");
    case ExtraKind::RelativeVizite:
    case ExtraKind::RelativeHealth: return QStringLiteral("frReport1");
    case ExtraKind::Iab: return QStringLiteral("frReport14");
    case ExtraKind::Form2: return QStringLiteral("Form2");
    case ExtraKind::Form2All: return QStringLiteral("Form2_tum");
    case ExtraKind::None: break;
    }
    return {};
}

// The header row and the first two columns are locked for every kind. On the visit form rows 4 and
// 13 are locked too, and rows 1 to 12 accept only column 2, so (12, 3) is refused while (14, 3) is
// allowed. The relatives' forms lock row 8, just above their month rows.
bool cellTypable(ExtraKind kind, int row, int column)
{
    if (row <= 0 || column <= 1)
        return false;
    if (kind == ExtraKind::Vizite)
        return !(row == 4 || row == 13 || (row <= 12 && column >= 3));
    if (kind == ExtraKind::RelativeVizite || kind == ExtraKind::RelativeHealth)
        return row != 8;
    return true;
}

MemoWrites viziteWrites(const FormGrid& grid)
{
    // Rows 1 and 9 are each written to two memos, as the form shows them in two places. Row 4,
    // which cannot be typed in, is not read.
    MemoWrites w{lit("Memo20", col2(grid, 1)),  lit("Memo51", col2(grid, 1)),  lit("Memo64", col2(grid, 2)),
                 lit("Memo52", col2(grid, 3)),  lit("Memo53", col2(grid, 5)),  lit("Memo54", col2(grid, 6)),
                 lit("Memo166", col2(grid, 7)), lit("Memo171", col2(grid, 8)), lit("Memo173", col2(grid, 9)),
                 lit("Memo220", col2(grid, 9)), lit("Memo174", col2(grid, 10)), lit("Memo176", col2(grid, 11)),
                 lit("Memo179", col2(grid, 12))};
    // One line per month: year, month name, then columns 2, 3 and 4. The memo numbers follow no
    // regular step, so they have to be listed.
    static const char* const rows[12][5] = {
        {"Memo88", "Memo89", "Memo90", "Memo91", "Memo183"},      {"Memo92", "Memo93", "Memo94", "Memo95", "Memo184"},
        {"Memo96", "Memo103", "Memo104", "Memo105", "Memo185"},   {"Memo106", "Memo107", "Memo108", "Memo109", "Memo186"},
        {"Memo110", "Memo111", "Memo112", "Memo113", "Memo187"},  {"Memo114", "Memo115", "Memo116", "Memo117", "Memo188"},
        {"Memo132", "Memo133", "Memo134", "Memo135", "Memo189"},  {"Memo136", "Memo137", "Memo138", "Memo139", "Memo190"},
        {"Memo140", "Memo141", "Memo142", "Memo143", "Memo191"},  {"Memo145", "Memo146", "Memo147", "Memo148", "Memo192"},
        {"Memo149", "Memo150", "Memo152", "Memo153", "Memo193"},  {"Memo154", "Memo161", "Memo162", "Memo163", "Memo194"}};
    // Covers grid rows 14 to 25. An invalid period in any of them throws, and the writes collected
    // so far are discarded.
    for (int i = 0; i < 12; ++i) {
        const int r = 14 + i;
        const auto [year, month] = periodParts(grid, r);
        w.push_back(lit(rows[i][0], year));
        w.push_back(lit(rows[i][1], month));
        w.push_back(lit(rows[i][2], grid.cell(r, 2)));
        w.push_back(lit(rows[i][3], grid.cell(r, 3)));
        w.push_back(lit(rows[i][4], grid.cell(r, 4)));
    }
    return w;
}

MemoWrites relativeWrites(const FormGrid& grid, ExtraKind kind, const QDate& documentDate)
{
    MemoWrites w;
    const char* const first[7] = {"Memo47", "Memo50", "Memo51", "Memo52", "Memo53", "Memo54", "Memo168"};
    // Rows 1 to 7 fill these memos in order.
    for (int i = 0; i < 7; ++i)
        w.push_back(lit(first[i], col2(grid, i + 1)));
    const QString date = documentDate.toString(QStringLiteral("dd.MM.yyyy"));
    // Both forms print the document date as their issue date.
    w.push_back(lit("Memo20", date));
    // Both branches set the same five memos because the template is shared: a memo set in only one
    // of them would show the template's own text on the other form. The visit paper therefore
    // blanks the expiry label and its dotted date.
    if (kind == ExtraKind::RelativeVizite) {
        w.push_back(lit("Memo25", QString()));
        w.push_back(lit("Memo19", QString()));
        w.push_back(lit("Memo23", QStringLiteral("EK 5")));
        w.push_back(lit("Memo1", QStringLiteral("VİZİTE KAĞIDI")));
        w.push_back(lit("Memo159", QStringLiteral("Yukarıdaki bilgilerin yanlış olması sebebiyle sigortalının eşi ve "
                                                  "geçindirmekle yükümlü olduğu çocuklarına, Kurumca yersiz olarak "
                                                  "yapılan her türlü masrafları ödemeyi kabul ederim.\n\rTarih : ") + date));
    } else {
        w.push_back(lit("Memo19", QStringLiteral("Belgenin Son Geçerlilik Tarihi :")));
        w.push_back(lit("Memo25", QStringLiteral("...../....../.........")));
        w.push_back(lit("Memo23", QStringLiteral("EK 6")));
        w.push_back(lit("Memo1", QStringLiteral("SAĞLIK BELGESİ")));
        w.push_back(lit("Memo159", QStringLiteral("Yukarıdaki bilgilerin yanlış olması sebebiyle sigortalının eşi ve "
                                                  "geçindirmekle yükümlü olduğu çocukları ile ana ve babasına Kurumca "
                                                  "yersiz olarak yapılan her türlü masrafları ödemeyi kabul ederim.\n\r"
                                                  "Tarih : ") + date));
    }
    static const char* const rows[12][3] = {
        {"Memo89", "Memo90", "Memo91"},    {"Memo93", "Memo94", "Memo95"},    {"Memo103", "Memo104", "Memo105"},
        {"Memo107", "Memo108", "Memo109"}, {"Memo111", "Memo112", "Memo113"}, {"Memo115", "Memo116", "Memo117"},
        {"Memo133", "Memo134", "Memo135"}, {"Memo137", "Memo138", "Memo139"}, {"Memo141", "Memo142", "Memo143"},
        {"Memo146", "Memo147", "Memo148"}, {"Memo150", "Memo152", "Memo153"}, {"Memo161", "Memo162", "Memo163"}};
    // Covers grid rows 9 to 20, passing over the locked row 8. Each month has a single value here,
    // against three on the visit form.
    for (int i = 0; i < 12; ++i) {
        const int r = 9 + i;
        const auto [year, month] = periodParts(grid, r);
        w.push_back(lit(rows[i][0], year));
        w.push_back(lit(rows[i][1], month));
        w.push_back(lit(rows[i][2], grid.cell(r, 2)));
    }
    return w;
}

MemoWrites iabWrites(const FormGrid& grid)
{
    struct Captioned { int row; const char* memo; const char* caption; };
    // Pairs a grid row with its memo and the caption printed before the value. Row 8 has no entry
    // and is not printed.
    static const Captioned captioned[] = {
        {1, "Memo29", "Sandık adı: "},
        {2, "Memo30", "Sigortalı sandık sicil no: "},
        {3, "Memo38", "İşten çıkış tarihi (gün/ay/yıl): "},
        {4, "Memo36", "İşten çıkış nedeni: "},
        {5, "Memo6", "Ticaret sicil no: "},
        {6, "Memo7", "Kuruluş tarihi (gün/ay/yıl): "},
        {7, "Memo8", "Ana çalışma alanı: "},
        {9, "Memo71", "Son üç yıl içinde bu işyerindeki işsizlik sigortası  prim ödeme gün sayısı: "},
        {10, "Memo73", "Bildirgenin verileceği İŞKUR birimi:"},
        {11, "Memo74", "Düzenleme tarihi (gün/ay/yıl): "},
        {12, "Memo75", "Sigortalıya tebliğ tarihi (gün/ay/yıl): "},
        {13, "Memo39", "Son aldığı aylık net ücret: "}};
    MemoWrites w;
    // The captions contain Turkish letters and so are decoded as UTF-8, while lit decodes memo
    // names as Latin-1. An empty cell still prints its caption.
    for (const Captioned& c : captioned)
        w.push_back(lit(c.memo, QString::fromUtf8(c.caption) + col2(grid, c.row)));

    // Each slot is ordered year, month name, column 3, column 2, column 4, which is not the order
    // of the grid's columns; the writes below rely on these positions.
    static const char* const slotMemos[5][5] = {{"Memo46", "Memo48", "Memo49", "Memo50", "Memo47"},
                                            {"Memo51", "Memo53", "Memo54", "Memo55", "Memo52"},
                                            {"Memo56", "Memo58", "Memo59", "Memo60", "Memo57"},
                                            {"Memo61", "Memo63", "Memo64", "Memo65", "Memo62"},
                                            {"Memo66", "Memo68", "Memo69", "Memo70", "Memo67"}};
    int slot = 0;
    QString month;
    // The form has room for five periods, so the first five rows with days above zero take the
    // slots in grid order. If only rows 16 and 19 have days, they fill slots 0 and 1.
    for (int r = 15; r <= 26 && slot < 5; ++r) {
        const QString p = grid.cell(r, 1);
        bool ok = false;
        // Reads the two digits right after the year, so "202403" gives 3. Unlike periodParts, an
        // unreadable month does not throw. The name is updated before the days are checked, so
        // even a row skipped for having no days passes its month on to a following row without
        // one.
        const int m = p.mid(4, 2).toInt(&ok);
        if (p.size() >= 6 && ok && m >= 1 && m <= 12) // a row without a month keeps the name before it
            month = WorkingPeriod::monthName(m);
        const QString days = grid.cell(r, 2).trimmed();
        bool daysOk = false;
        // Empty, non-numeric, zero and negative day counts leave the slot free for the next row.
        if (days.toDouble(&daysOk) <= 0 || !daysOk)
            continue;
        w.push_back(lit(slotMemos[slot][0], p.left(4)));
        w.push_back(lit(slotMemos[slot][1], month));
        w.push_back(lit(slotMemos[slot][2], grid.cell(r, 3)));
        w.push_back(lit(slotMemos[slot][3], grid.cell(r, 2)));
        w.push_back(lit(slotMemos[slot][4], grid.cell(r, 4)));
        ++slot;
    }
    // Unused slots are written as empty text, so that nothing from the template shows through in
    // them.
    for (; slot < 5; ++slot)
        for (const char* memo : slotMemos[slot])
            w.push_back(lit(memo, QString()));
    return w;
}

MemoWrites form2Writes(const FormGrid& grid)
{
    MemoWrites w;
    for (int r = 1; r <= 24; ++r)
        if (kForm2Memos[r])
            w.push_back(lit(kForm2Memos[r], col2(grid, r)));
    // The issuer's home address and telephone share one line.
    const QString address = col2(grid, 14), phone = col2(grid, 15);
    // With both cells filled the result is the address, a blank and the telephone; with one
    // filled, that one alone without a stray blank; with neither, an empty text.
    QString both = address;
    if (!address.isEmpty() && !phone.isEmpty())
        both = address + QLatin1Char(' ') + phone;
    else if (address.isEmpty())
        both = phone;
    w.push_back(lit("Memo75", both));
    return w;
}

// Only the relatives' forms use documentDate. A PeriodCellError from the builders passes through
// to the caller, and None gives an empty list.
MemoWrites extraInfoWrites(const FormGrid& grid, ExtraKind kind, const QDate& documentDate)
{
    switch (kind) {
    case ExtraKind::Vizite: return viziteWrites(grid);
    case ExtraKind::RelativeVizite:
    case ExtraKind::RelativeHealth: return relativeWrites(grid, kind, documentDate);
    case ExtraKind::Iab: return iabWrites(grid);
    case ExtraKind::Form2:
    case ExtraKind::Form2All: return form2Writes(grid);
    case ExtraKind::None: break;
    }
    return {};
}

QString extraInfoIniPath()
{
    return Paths::data(QStringLiteral("EkBilgi.ini"));
}

// Writes column 2 of all 24 rows, empty ones included, so that clearing a cell also clears its
// saved value. Returns true only when both the save and the permission change succeeded.
bool saveForm2Values(const FormGrid& grid, const QString& path, QString* error)
{
    IniFile ini(path);
    for (int r = 1; r <= 24; ++r)
        ini.writeString(kForm2Section, QStringLiteral("Hucre%1").arg(r), col2(grid, r));
    // A cell the file cannot hold is named by its row's caption.
    ini.setCaptions([&grid](const QString&, const QString& key) {
        // The key's row number starts after the five letters of "Hucre", so "Hucre14" leads to row
        // 14 and its caption; a row without a caption is named by the key itself.
        const int row = key.mid(5).toInt();
        const QString label = grid.cell(row, 1).simplified();
        return label.isEmpty() ? key : label;
    });
    // Saving comes before the permission change because the file may not exist until then. If only
    // the permissions fail, the result is false although the values are already on disk.
    if (!ini.save(error))
        return false;
    // The Form 2 issuer's identity and address are personal data: the owner alone reads them.
    if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (error)
            *error = QStringLiteral("Dosya izinleri ayarlanamadı: %1").arg(path);
        return false;
    }
    return true;
}

void loadForm2Values(FormGrid& grid, const QString& path)
{
    // With no saved file the grid keeps what it holds.
    if (!QFile::exists(path))
        return;
    const IniFile ini(path);
    // Starts at row 2: row 1 is saved but not read back, so its cell keeps the value it has in the
    // grid. The other rows are overwritten.
    for (int r = 2; r <= 24; ++r)
        grid.setCell(r, 2, ini.readString(kForm2Section, QStringLiteral("Hucre%1").arg(r)));
}

} // namespace velmora::documents

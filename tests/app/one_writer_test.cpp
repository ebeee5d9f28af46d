// Every file the program writes goes through the one atomic writer (common/file_io, with
// common/file_swap for the renames of a restore), so a failure keeps the old file. This walks
// every source file and finds any other place that opens a file for writing by itself, so a
// writer added later cannot miss it. A library that must open its file by name itself writes
// only to the writer's temporary file: its call names `libraryPath()`.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString kSources = QStringLiteral(VELMORA_SOURCE_DIR);

// The writer's own files.
bool isTheWriter(const QString& relative)
{
    return relative.startsWith(QLatin1String("common/file_io.")) || relative.startsWith(QLatin1String("common/file_swap."));
}

// The text without comments, so that a comment telling why is never taken for a write.
QString withoutComments(const QString& text)
{
    static const QRegularExpression comments(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    return QString(text).replace(comments, QString());
}

// The statement around a match: from the previous ';', '{' or '}' to the next ';'.
QString statementAt(const QString& text, qsizetype at)
{
    qsizetype from = at;
    while (from > 0 && !QStringLiteral(";{}").contains(text[from - 1]))
        --from;
    const qsizetype to = text.indexOf(u';', at);
    return text.mid(from, (to < 0 ? text.size() : to + 1) - from).simplified();
}

struct Finding {
    QString file;
    int line;
    QString what;
};

// Every opening of a file for writing outside the writer, in one source text.
QList<Finding> writesIn(const QString& relative, const QString& text)
{
    QList<Finding> out;
    const auto lineOf = [&text](qsizetype at) { return int(text.left(at).count(u'\n')) + 1; };
    const auto report = [&](qsizetype at, const QString& what) { out.append({relative, lineOf(at), what}); };

    // Classes and calls that write a file by name; each is a write wherever it stands.
    static const QRegularExpression always(QStringLiteral(
        R"(\b(QSaveFile|QTemporaryFile|QImageWriter|QTextDocumentWriter|std::ofstream|std::fstream|ofstream|fopen|freopen|creat|mkstemp|mkostemp|std::rename|std::filesystem::rename|std::filesystem::copy(_file)?|QFile::copy|QFile::rename|QFile::link|QFile::moveToTrash|symlink|setOutputFileName|printToPdf)\b)"));
    for (auto m = always.globalMatch(text); m.hasNext();) {
        const auto hit = m.next();
        report(hit.capturedStart(), hit.captured(1));
    }
    // The system's own open, rename and link calls.
    static const QRegularExpression sys(QStringLiteral(R"(::(open|openat|rename|renameat2?|link|linkat)\s*\()"));
    for (auto m = sys.globalMatch(text); m.hasNext();) {
        const auto hit = m.next();
        const QString st = statementAt(text, hit.capturedStart());
        if (hit.captured(1).startsWith(QLatin1String("open"))
            && !st.contains(QRegularExpression(QStringLiteral(R"(O_(WRONLY|RDWR|CREAT|TRUNC|APPEND))"))))
            continue; // read-only opens (a folder to sync, a file to read)
        report(hit.capturedStart(), st);
    }
    // A QFile (or any file device) opened with a writing mode; a buffer or a stream over bytes
    // in memory is no file.
    static const QRegularExpression writeMode(QStringLiteral(R"(QIODevice::(WriteOnly|ReadWrite|Append|Truncate)|QFile::(WriteOnly|ReadWrite|Append|Truncate))"));
    static const QRegularExpression memoryDevice(QStringLiteral(R"(\b(QBuffer|QDataStream|QTextStream)\b)"));
    for (auto m = writeMode.globalMatch(text); m.hasNext();) {
        const auto hit = m.next();
        const QString st = statementAt(text, hit.capturedStart());
        if (st.contains(memoryDevice))
            continue;
        // `buffer.open(...)` of a QBuffer declared in the file.
        static const QRegularExpression opened(QStringLiteral(R"((\w+)\s*(\.|->)\s*open\s*\()"));
        const auto o = opened.match(st);
        if (o.hasMatch() && text.contains(QRegularExpression(QStringLiteral(R"(\bQBuffer\s+%1\b)").arg(o.captured(1)))))
            continue;
        report(hit.capturedStart(), st);
    }
    // A PDF writer or a picture saved straight to a path instead of into memory.
    static const QRegularExpression pdf(QStringLiteral(R"(\bQPdfWriter\s*\w*\s*[({]\s*([^)}]*)[)}])"));
    for (auto m = pdf.globalMatch(text); m.hasNext();) {
        const auto hit = m.next();
        if (!hit.captured(1).trimmed().startsWith(u'&'))
            report(hit.capturedStart(), hit.captured(0));
    }
    static const QRegularExpression picture(QStringLiteral(R"(\b(QImage|QPixmap|QPicture)\s+(\w+)\b)"));
    QSet<QString> pictures;
    for (auto m = picture.globalMatch(text); m.hasNext();)
        pictures.insert(m.next().captured(2));
    for (const QString& name : std::as_const(pictures)) {
        const QRegularExpression saved(QStringLiteral(R"(\b%1\s*(\.|->)\s*save\s*\()").arg(name));
        for (auto m = saved.globalMatch(text); m.hasNext();) {
            const auto hit = m.next();
            const QString st = statementAt(text, hit.capturedStart());
            if (!st.contains(memoryDevice) && !st.contains(QLatin1String("&buffer")))
                report(hit.capturedStart(), st);
        }
    }
    // Libraries that open their file by name: only the writer's temporary file.
    static const QRegularExpression library(QStringLiteral(R"(\b(workbook_new|workbook_new_opt|lxw_workbook_new|zip_open|sqlite3_backup_init)\s*\(|VACUUM\s+INTO)"));
    for (auto m = library.globalMatch(text); m.hasNext();) {
        const auto hit = m.next();
        const QString st = statementAt(text, hit.capturedStart());
        if (hit.captured(1) == QLatin1String("zip_open") && st.contains(QLatin1String("ZIP_RDONLY")))
            continue; // reading an archive
        if (!st.contains(QLatin1String("libraryPath()")))
            report(hit.capturedStart(), st);
    }
    return out;
}

TEST(OneWriter, NoSourceOpensAFileForWritingOutsideTheWriter)
{
    ASSERT_TRUE(QDir(kSources).exists()) << kSources.toStdString();
    QList<Finding> found;
    int files = 0;
    for (QDirIterator it(kSources, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QString relative = QDir(kSources).relativeFilePath(path);
        if (isTheWriter(relative))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        found += writesIn(relative, withoutComments(QString::fromUtf8(f.readAll())));
        ++files;
    }
    EXPECT_GT(files, 100);
    for (const Finding& f : std::as_const(found))
        ADD_FAILURE() << f.file.toStdString() << ':' << f.line << ": writes a file by itself: " << f.what.toStdString();
}

// The check finds each way of writing a file by itself, and lets pass what goes through the writer.
TEST(OneWriter, TheCheckFindsEveryWayOfWriting)
{
    const char* writes[] = {
        "QFile f(path); f.open(QIODevice::WriteOnly);",
        "QSaveFile f(path);",
        "std::ofstream out(name);",
        "FILE* f = fopen(name, \"w\");",
        "QPdfWriter writer(path);",
        "QImage img; img.save(path);",
        "lxw_workbook* b = workbook_new(name.constData());",
        "zip_t* z = zip_open(name, ZIP_CREATE | ZIP_TRUNCATE, &e);",
        "exec(db, QStringLiteral(\"VACUUM INTO ?\"), {copy});",
        "int fd = ::open(name, O_WRONLY | O_CREAT, 0600);",
        "std::rename(a, b);",
    };
    for (const char* w : writes)
        EXPECT_FALSE(writesIn(QStringLiteral("x.cpp"), QString::fromLatin1(w)).isEmpty()) << w;
    const char* passes[] = {
        "QBuffer buffer(&bytes); buffer.open(QIODevice::WriteOnly); QPdfWriter writer(&buffer);",
        "QDataStream s(&out, QIODevice::WriteOnly);",
        "zip_t* z = zip_open(staged.libraryPath().constData(), ZIP_CREATE | ZIP_TRUNCATE, &e);",
        "zip_t* z = zip_open(name, ZIP_RDONLY, &e);",
        "int fd = ::open(name, O_RDONLY | O_DIRECTORY);",
        "QFile f(path); f.open(QIODevice::ReadOnly);",
    };
    for (const char* p : passes)
        EXPECT_TRUE(writesIn(QStringLiteral("x.cpp"), QString::fromLatin1(p)).isEmpty()) << p;
}

} // namespace

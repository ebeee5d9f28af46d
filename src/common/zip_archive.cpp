#include "common/zip_archive.h"

#include "common/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <cerrno>
#include <optional>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <cstdio>
#include <thread>
#include <vector>
#include <sys/stat.h>
#include <zip.h>

namespace velmora::archive {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QByteArray local(const QString& path) { return QFile::encodeName(path); }

// The system's cause behind a library failure, in Turkish.
QString systemCauseText(int e)
{
    switch (e) {
    case ENOENT:
    case ENOTDIR: return QStringLiteral("dosya ya da klasör bulunamadı");
    case EACCES:
    case EPERM: return QStringLiteral("bu kullanıcının izni yok");
    case EROFS: return QStringLiteral("disk salt okunur");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("diskte yeterli yer yok");
    case EIO: return QStringLiteral("disk okuma/yazma hatası");
    case EEXIST: return QStringLiteral("bu adda bir dosya zaten var");
    case EISDIR: return QStringLiteral("bu adda bir klasör var");
    case EBUSY: return QStringLiteral("dosya başka bir program tarafından kullanılıyor");
    case ENOMEM: return QStringLiteral("bellek yetmedi");
    default: return QStringLiteral("sistem hata kodu %1").arg(e);
    }
}

// What the zip library says of a failure, in Turkish (its own texts are English): the library's
// cause, with the system's cause behind it when there is one.
QString libraryErrorText(zip_error_t* e)
{
    if (!e)
        return {};
    QString text;
    switch (zip_error_code_zip(e)) {
    case ZIP_ER_OK: return {};
    case ZIP_ER_MULTIDISK: text = QStringLiteral("Birden çok parçaya bölünmüş arşivler okunamaz"); break;
    case ZIP_ER_RENAME: text = QStringLiteral("Geçici dosyanın adı değiştirilemedi"); break;
    case ZIP_ER_CLOSE: text = QStringLiteral("Arşiv kapatılamadı"); break;
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL: text = QStringLiteral("Arşivin içinde konumlanılamadı"); break;
    case ZIP_ER_READ: text = QStringLiteral("Arşiv okunamadı"); break;
    case ZIP_ER_WRITE: text = QStringLiteral("Arşive yazılamadı"); break;
    case ZIP_ER_CRC: text = QStringLiteral("Arşivdeki bir dosyanın denetim toplamı uymuyor (arşiv bozuk)"); break;
    case ZIP_ER_NOENT: text = QStringLiteral("Dosya bulunamadı"); break;
    case ZIP_ER_EXISTS: text = QStringLiteral("Bu adda bir dosya zaten var"); break;
    case ZIP_ER_OPEN: text = QStringLiteral("Dosya açılamadı"); break;
    case ZIP_ER_TMPOPEN: text = QStringLiteral("Geçici dosya oluşturulamadı"); break;
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: text = QStringLiteral("Arşivdeki sıkıştırılmış veri bozuk"); break;
    case ZIP_ER_MEMORY: text = QStringLiteral("Bellek yetmedi"); break;
    case ZIP_ER_COMPNOTSUPP: text = QStringLiteral("Arşivin sıkıştırma yöntemi desteklenmiyor"); break;
    case ZIP_ER_EOF: text = QStringLiteral("Arşiv beklenenden önce bitiyor (yarım kalmış)"); break;
    case ZIP_ER_NOZIP: text = QStringLiteral("Dosya bir zip arşivi değil"); break;
    case ZIP_ER_INCONS: text = QStringLiteral("Zip arşivi tutarsız (bozuk ya da yarım kalmış)"); break;
    case ZIP_ER_REMOVE: text = QStringLiteral("Dosya silinemedi"); break;
    case ZIP_ER_ENCRNOTSUPP: text = QStringLiteral("Arşivin şifreleme yöntemi desteklenmiyor"); break;
    case ZIP_ER_RDONLY: text = QStringLiteral("Arşiv salt okunur"); break;
    case ZIP_ER_NOPASSWD: text = QStringLiteral("Arşiv şifreli, şifre verilmedi"); break;
    case ZIP_ER_WRONGPASSWD: text = QStringLiteral("Arşivin şifresi uymuyor"); break;
    default: text = QStringLiteral("Arşiv işlenemedi (zip hata kodu %1)").arg(zip_error_code_zip(e)); break;
    }
    if (zip_error_system_type(e) == ZIP_ET_SYS && zip_error_code_system(e) != 0)
        text += QStringLiteral(": ") + systemCauseText(zip_error_code_system(e));
    return text;
}

QString libraryText(zip_t* za)
{
    return za ? libraryErrorText(zip_get_error(za)) : QString();
}

// The system error behind a library failure (ENOSPC of a full disk), 0 when it was none.
int systemErrorOf(zip_error_t* e)
{
    return e && zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0;
}

QString openErrorText(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = libraryErrorText(&e);
    zip_error_fini(&e);
    return text;
}

// Closes an archive opened for reading whatever way the function leaves.
struct ReadHandle {
    zip_t* za = nullptr;
    ~ReadHandle()
    {
        if (za)
            zip_discard(za);
    }
};

enum class EntryRead { Ok, WrongPassword, Damaged, WriteFailed };

// Reads one entry whole into `target`; the library checks the CRC when the end is reached.
EntryRead readEntry(zip_t* za, zip_uint64_t index, const zip_stat_t& st, const QString& target, QString* detail)
{
    zip_file_t* zf = zip_fopen_index(za, index, 0);
    if (!zf) {
        const int code = zip_error_code_zip(zip_get_error(za));
        *detail = libraryText(za);
        return code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD ? EntryRead::WrongPassword : EntryRead::Damaged;
    }
    // An empty target only reads the entry through (the check after writing).
    const bool discard = target.isEmpty();
    std::optional<StagedFile> out;
    if (!discard) {
        out.emplace(target);
        if (!out->isValid()) {
            zip_fclose(zf);
            *detail = out->errorText();
            return EntryRead::WriteFailed;
        }
    }
    char buffer[1 << 16];
    EntryRead result = EntryRead::Ok;
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, buffer, sizeof buffer);
        if (n < 0) {
            const int code = zip_error_code_zip(zip_file_get_error(zf));
            *detail = libraryErrorText(zip_file_get_error(zf));
            // Traditional zip encryption checks only one byte of the password: a wrong one
            // usually shows as a CRC mismatch of the deciphered data.
            const bool traditional = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method == ZIP_EM_TRAD_PKWARE;
            result = (code == ZIP_ER_WRONGPASSWD || (code == ZIP_ER_CRC && traditional)) ? EntryRead::WrongPassword
                                                                                           : EntryRead::Damaged;
            break;
        }
        if (n == 0)
            break;
        total += static_cast<zip_uint64_t>(n);
        if (!discard && !out->append(buffer, n)) {
            *detail = out->errorText();
            result = EntryRead::WriteFailed;
            break;
        }
    }
    zip_fclose(zf);
    if (result == EntryRead::Ok && (st.valid & ZIP_STAT_SIZE) && total != st.size) {
        *detail = QStringLiteral("boyut uyuşmuyor");
        result = EntryRead::Damaged;
    }
    if (result == EntryRead::Ok && !discard && !out->commit(detail))
        result = EntryRead::WriteFailed;
    return result;
}

} // namespace

bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

namespace {
// Deflate at level 9 is the slow part of a backup: without a password each file is first
// compressed into an archive of its own, several at once, and the final archive takes the
// compressed data over as it is.
bool compressApart(const QList<Entry>& entries, const QString& folder, QStringList& parts, int* systemError,
                   QString* detail)
{
    parts.clear();
    for (qsizetype i = 0; i < entries.size(); ++i)
        parts << QDir(folder).filePath(QStringLiteral("parca%1.zip").arg(i));
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::mutex lock;
    const auto work = [&] {
        for (int i = next++; i < entries.size() && !failed; i = next++) {
            int code = 0;
            StagedFile part(parts[i]);
            zip_t* za = part.isValid() ? zip_open(part.libraryPath().constData(), ZIP_CREATE | ZIP_TRUNCATE, &code) : nullptr;
            zip_source_t* src = za ? zip_source_file(za, local(entries[i].source).constData(), 0, -1) : nullptr;
            const zip_int64_t idx = src ? zip_file_add(za, "x", src, 0) : -1;
            if (src && idx < 0)
                zip_source_free(src);
            int error = 0;
            QString text;
            if (!part.isValid()) {
                error = part.errorNumber();
            } else if (!za || idx < 0 || zip_set_file_compression(za, 0, ZIP_CM_DEFLATE, 9) != 0 || zip_close(za) != 0) {
                error = za ? systemErrorOf(zip_get_error(za)) : 0;
                text = za ? libraryText(za) : openErrorText(code);
                if (za)
                    zip_discard(za);
            } else if (!part.commit()) {
                error = part.errorNumber();
            } else {
                continue;
            }
            const std::lock_guard<std::mutex> guard(lock);
            if (!failed.exchange(true)) {
                *systemError = error;
                *detail = text.isEmpty() && error != 0 ? systemCauseText(error) : text;
            }
        }
    };
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t)
        threads.emplace_back(work);
    for (auto& t : threads)
        t.join();
    return !failed;
}
} // namespace

bool writeArchive(const QString& target, const QList<Entry>& entries, const QString& password, QString* error)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder)) {
        setError(error, QStringLiteral("Yedek klasörü oluşturulamadı: %1").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    // The library writes the archive by name: to the atomic writer's temporary file, put in
    // place only when the archive is written whole and read back.
    StagedFile staged(target);
    if (!staged.isValid()) {
        setError(error, staged.errorText());
        return false;
    }
    auto fail = [&](const QString& text) {
        staged.setFailed(EIO);
        setError(error, text);
        return false;
    };
    // A failure writing the archive names the archive, with the system's cause in Turkish; the
    // library's own text follows as the detail.
    auto writeFailed = [&](int systemError, const QString& detail) {
        staged.setFailed(systemError != 0 ? systemError : EIO);
        QString text = systemError != 0 ? staged.errorText()
                                        : fileWriteFailureText(target, QStringLiteral("Arşiv dosyası yazılamadı."));
        if (!detail.isEmpty())
            text += u'\n' + detail.simplified();
        setError(error, text);
        return false;
    };

    for (const Entry& e : entries)
        if (!QFileInfo(e.source).isFile())
            return fail(QStringLiteral("Dosya bulunamadı: %1").arg(QDir::toNativeSeparators(e.source)));
    QTemporaryDir partsDir(target + QStringLiteral(".parcalar-XXXXXX"));
    QStringList parts;
    std::vector<zip_t*> partArchives;
    const auto closeParts = [&partArchives] {
        for (zip_t* p : partArchives)
            zip_discard(p);
        partArchives.clear();
    };
    const bool apart = password.isEmpty() && entries.size() > 1 && partsDir.isValid();
    if (apart) {
        int systemError = 0;
        QString detail;
        if (!compressApart(entries, partsDir.path(), parts, &systemError, &detail))
            return writeFailed(systemError, detail);
    }

    int code = 0;
    zip_t* za = zip_open(staged.libraryPath().constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        return writeFailed(0, openErrorText(code));
    const QByteArray pwd = password.toUtf8();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        zip_source_t* src = nullptr;
        if (apart) {
            zip_t* part = zip_open(local(parts[i]).constData(), ZIP_RDONLY, &code);
            if (part) {
                partArchives.push_back(part);
                src = zip_source_zip(za, part, 0, ZIP_FL_COMPRESSED, 0, -1);
            }
        } else {
            src = zip_source_file(za, local(e.source).constData(), 0, -1);
        }
        const zip_int64_t idx = src ? zip_file_add(za, e.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            if (src)
                zip_source_free(src);
            const QString text = libraryText(za);
            zip_discard(za);
            closeParts();
            return fail(QStringLiteral("Dosya yedeğe eklenemedi (%1): %2").arg(e.name, text));
        }
        bool ok = apart || zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 9) == 0;
        if (ok && !password.isEmpty())
            ok = zip_file_set_encryption(za, static_cast<zip_uint64_t>(idx), ZIP_EM_AES_256, pwd.constData()) == 0;
        if (!ok) {
            const QString text = libraryText(za);
            zip_discard(za);
            closeParts();
            return fail(QStringLiteral("Yedek ayarlanamadı: %1").arg(text));
        }
    }
    if (zip_close(za) != 0) {
        const QString text = libraryText(za);
        const int systemError = systemErrorOf(zip_get_error(za));
        zip_discard(za);
        closeParts();
        return writeFailed(systemError, text);
    }
    closeParts();

    // Read back: every entry is there and reads whole with a matching CRC.
    {
        ReadHandle h;
        h.za = zip_open(staged.libraryPath().constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        if (!h.za)
            return writeFailed(0, QStringLiteral("Yazılan arşiv okunamadı: %1").arg(openErrorText(code)));
        if (!password.isEmpty())
            zip_set_default_password(h.za, pwd.constData());
        if (zip_get_num_entries(h.za, 0) != entries.size())
            return writeFailed(0, QStringLiteral("Yazılan arşiv eksik."));
        for (zip_int64_t i = 0; i < entries.size(); ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(h.za, static_cast<zip_uint64_t>(i), 0, &st) != 0
                || QString::fromUtf8(st.name) != entries[i].name
                || st.size != static_cast<zip_uint64_t>(QFileInfo(entries[i].source).size()))
                return writeFailed(0, QStringLiteral("Yazılan arşiv eksik."));
            QString detail;
            if (readEntry(h.za, static_cast<zip_uint64_t>(i), st, QString(), &detail) != EntryRead::Ok)
                return writeFailed(0, QStringLiteral("Yazılan arşiv bozuk: %1").arg(detail));
        }
    }
    if (QString why; !staged.commit(&why)) {
        setError(error, why);
        return false;
    }
    return true;
}

QStringList entryNames(const QString& archivePath)
{
    QStringList names;
    if (!QFileInfo(archivePath).isFile())
        return names;
    int code = 0;
    ReadHandle h;
    h.za = zip_open(local(archivePath).constData(), ZIP_RDONLY, &code);
    if (!h.za)
        return names;
    const zip_int64_t count = zip_get_num_entries(h.za, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(h.za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS))
            names << QString::fromUtf8(name);
    return names;
}

ReadResult extractToStaging(const QString& archivePath, const QString& staging, const NameFilter& allowed,
                            const QString& password)
{
    ReadResult r;
    if (!QFileInfo(archivePath).isFile()) {
        r.status = ReadStatus::Missing;
        return r;
    }
    int code = 0;
    ReadHandle h;
    h.za = zip_open(local(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!h.za) {
        r.status = ReadStatus::Damaged;
        r.detail = openErrorText(code);
        return r;
    }
    const QByteArray pwd = password.toUtf8();
    if (!password.isEmpty())
        zip_set_default_password(h.za, pwd.constData());

    const zip_int64_t count = zip_get_num_entries(h.za, 0);
    if (count <= 0) {
        r.status = ReadStatus::Damaged;
        r.detail = QStringLiteral("boş arşiv");
        return r;
    }
    QList<zip_stat_t> stats;
    QSet<QString> seen;
    quint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(h.za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            r.status = ReadStatus::Damaged;
            r.detail = libraryText(h.za);
            return r;
        }
        const QString name = QString::fromUtf8(st.name);
        r.detail = name;
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(h.za, static_cast<zip_uint64_t>(i), 0, &opsys, &attributes);
        const mode_t mode = static_cast<mode_t>(attributes >> 16);
        // Only regular files: a link or device written by a Unix zip tool is refused.
        const bool special = opsys == ZIP_OPSYS_UNIX && (mode & S_IFMT) != 0 && !S_ISREG(mode);
        if (!isPlainName(name) || special || !allowed || !allowed(name) || seen.contains(name.toLower())) {
            r.status = ReadStatus::Refused;
            return r;
        }
        seen.insert(name.toLower());
        total += (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        stats.append(st);
    }
    r.detail.clear();
    const QStorageInfo space(staging);
    if (space.isValid() && static_cast<quint64>(space.bytesAvailable()) < total + (1u << 20)) {
        r.status = ReadStatus::NoSpace;
        return r;
    }
    const QDir dir(staging);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(stats[i].name);
        const QString target = dir.filePath(name);
        QString detail;
        const EntryRead er = readEntry(h.za, static_cast<zip_uint64_t>(i), stats[i], target, &detail);
        if (er != EntryRead::Ok) {
            QFile::remove(target);
            for (const QString& f : std::as_const(r.files))
                QFile::remove(dir.filePath(f));
            r.files.clear();
            r.detail = detail;
            r.status = er == EntryRead::WrongPassword ? ReadStatus::WrongPassword
                       : er == EntryRead::WriteFailed ? ReadStatus::WriteFailed
                                                      : ReadStatus::Damaged;
            return r;
        }
        r.files.append(name);
    }
    r.status = ReadStatus::Ok;
    return r;
}

} // namespace velmora::archive

/*
 * Edits one company at a time: m_row holds the typed values, m_loaded the row as read, and m_state
 * tells browsing, editing and a new company apart. save() asks its questions and goes on to
 * saveNew() or saveEdited(), which write the registry row and the copy in the company's own file.
 * Since the two files cannot be written as one, a note is put down first and removed when the pair
 * agrees. mendCutShortCompanySaves() goes through the notes that were left and treats the registry
 * as the one that is right.
 */
#include "shell/company_editor.h"

#include "shell/captions.h"

#include "common/company_code.h"
#include "common/connections.h"
#include "common/database.h"
#include "common/edited_record.h"
#include "common/failure_text.h"
#include "common/file_io.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "shell/backup.h"
#include "shell/company_files.h"
#include "shell/company_list.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/main_boxes.h"
#include "shell/windows.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace velmora::shell {

namespace {
bool fileExists(const QString& path) { return QFileInfo::exists(path); }

// A failed save names the file and the cause, as every other save does.
void reportError(const QString& what, const std::exception& e) { prompter().error(caughtFailureText(what, e)); }

const QString kSaveFailed = QStringLiteral("Firma bilgileri saklanamadı");
const QString kCreateFailed = QStringLiteral("Firma dosyaları oluşturulamadı");
const QString kDeleteFailed = QStringLiteral("Firma silinemedi");
const QString kCopyFailed = QStringLiteral(
    "Firma bilgileri kayıt defterine saklandı, ancak firma dosyasındaki kopyasına (bildirgeler, rapor başlıkları "
    "ve e-Bildirge girişi bunu okur) yazılamadı; kopya programın bir sonraki açılışında düzeltilecek. "
    "\"%1\" kodlu firmayı yeniden saklayarak da düzeltebilirsiniz");

// The function is made at the first call and handed out by reference, so that the test setter can
// replace it.
std::function<void(const char*)>& afterWriteHook()
{
    static std::function<void(const char*)> hook;
    return hook;
}

// Marks a finished write ("note", "files", "copy" or "registry"), so a test can step in between
// two of them. Without a hook nothing happens.
void wrote(const char* step)
{
    if (afterWriteHook())
        afterWriteHook()(step);
}

// The registry's row and the company file's own copy live in two files, written one after the
// other. A note beside the company's files says a save of both is under way; the next start
// finds a note left by a save that was cut short and puts the pair together again.
const QString kPairNoteSuffix = QStringLiteral(".firma-kaydi");
// The kind decides what mending may do: files are deleted for a new company's note alone, while a
// note of an edit can lead to no more than a rewritten copy.
const QByteArray kNewCompanyNote = "yeni\n";
const QByteArray kEditNote = "degisiklik\n";

// The code stands before the suffix unchanged, as mending gets it back by cutting the suffix off:
// 12.firma-kaydi belongs to code 12.
QString pairNotePath(const QString& code) { return Paths::data(QStringLiteral("Data/") + code + kPairNoteSuffix); }

// True when the note is down (or `code` names no files, so nothing is noted); else the failure
// is said.
bool notePairSave(const QString& code, const QByteArray& kind)
{
    // Such a code does not stop the save: saveEdited() leaves the files out for it and writes the
    // registry row alone.
    if (!isWellFormedCompanyCode(code))
        return true;
    QString error;
    // No note, no save: without one, a cut between the two writes would go unnoticed at the next
    // start.
    if (writeFileAtomically(pairNotePath(code), kind, &error)) {
        wrote("note");
        return true;
    }
    prompter().error(kSaveFailed + QStringLiteral("; hiçbir şey yazılmadı.\n\r") + error);
    return false;
}

// Called when the pair agrees or when the save was given up. A note that cannot be deleted is
// passed over; the next start compares the pair and tries the deletion again.
void pairSaved(const QString& code)
{
    if (isWellFormedCompanyCode(code))
        QFile::remove(pairNotePath(code));
}

void writeOwnCopy(const CompanyRow& row)
{
    // MustExist keeps a missing company file from being made here as an empty one. Failures are
    // thrown to the caller, which knows what has already been written.
    ScopedDatabase file(companyDbPath(row.code()), DbKind::Company, OpenMode::MustExist);
    CompanyTable(file.db()).writeCopy(row);
    wrote("copy");
}

// Whether the copy holds every field of the registry row as it stands.
bool copyMatches(const CompanyRow& registry, const std::optional<CompanyRow>& copy)
{
    // A file without a copy counts as different, so mending writes one.
    if (!copy)
        return false;
    for (const QString& f : companyFields())
        if (registry.text(f) != copy->text(f))
            return false;
    return true;
}

// The company's files are about to go: no connection may keep one of them open.
void releaseConnections(const QString& code)
{
    Connections& cons = connections();
    // The session and the open connection are tested separately, since either can still hold the
    // company. The log-out comes before the connection is closed.
    if (cons.companyCode() == code || (session().isLoggedIn() && session().companyCode() == code)) {
        Login::logOut();
        cons.closeCompany();
    }
    // These two connections may be on some other company, so one is closed only when its file is
    // among those about to go.
    const QStringList files = CompanyFiles::existing(code);
    for (Conn c : {Conn::OtherCompany, Conn::OtherCompanyLeave})
        if (cons.isOpen(c) && files.contains(cons.filePath(c)))
            cons.close(c);
}
} // namespace

CompanyEditor::CompanyEditor(QSqlDatabase registry) : m_table(std::move(registry)) {}

bool CompanyEditor::load(int fid)
{
    // An unknown fid changes nothing and gives false; cancel() relies on this to fall back to the
    // first row.
    const std::optional<CompanyRow> r = m_table.byId(fid);
    if (!r)
        return false;
    m_row = *r;
    // The untouched second copy tells saveEdited() which fields were changed here.
    m_loaded = m_row;
    m_state = State::Browse;
    m_modified = false;
    return true;
}

bool CompanyEditor::loadCode(const QString& code)
{
    const std::optional<CompanyRow> r = m_table.byCode(code);
    return r && load(r->fid);
}

void CompanyEditor::loadFirst()
{
    const std::optional<CompanyRow> r = m_table.first();
    // An empty registry gives a blank row with fid 0, which setField(), edit() and remove() take
    // as nothing shown.
    m_row = r ? *r : CompanyRow{};
    m_loaded = m_row;
    m_state = State::Browse;
    m_modified = false;
}

void CompanyEditor::append(const QString& code)
{
    // m_loaded stays as it was, because a new row is inserted whole and not compared with
    // anything.
    m_row = CompanyRow::fresh(code);
    m_state = State::Insert;
    m_modified = false;
}

void CompanyEditor::edit(bool markChanged)
{
    // Entering Edit is not yet a change: save() finds nothing to do until m_modified is set too,
    // by `markChanged` or by setField().
    if (m_state == State::Browse && m_row.fid > 0)
        m_state = State::Edit;
    if (markChanged)
        m_modified = true;
}

void CompanyEditor::setField(const QString& field, const QVariant& value)
{
    if (m_state == State::Browse && m_row.fid == 0)
        return; // nothing shown
    if (field == QLatin1String("kodu") && m_state != State::Insert)
        return; // the code names the company's files
    // Values are compared as text, so the number 5 over a stored "5" is no change. A field the row
    // does not have yet is set even when the new value is empty.
    if (m_row.value(field).toString() == value.toString() && m_row.has(field))
        return;
    if (m_state == State::Browse)
        m_state = State::Edit;
    m_row.set(field, value);
    m_modified = true;
}

void CompanyEditor::cancel()
{
    // A new company has no stored row to return to, and an edited one may have been deleted
    // meanwhile; both end at the first row.
    const int fid = m_row.fid;
    if (m_state == State::Insert || fid == 0 || !load(fid))
        loadFirst();
}

CompanyEditor::Result CompanyEditor::save(int year)
{
    if (m_row.ownRates() && prompter().yesNo(kMsgOwnRatesQuestion) == Answer::Yes)
        m_row.set(QStringLiteral("vergiozel"), QStringLiteral("H"));
    // A new company can be saved without further typing, while an edited one needs a real change.
    const bool pending = m_state == State::Insert || (m_state == State::Edit && m_modified);
    if (!pending)
        return Result::NothingToDo;
    // A code that can name no file is refused before the clerk is asked to confirm the save.
    if (m_state == State::Insert) {
        const CompanyCodeProblem problem = checkCompanyCode(m_row.code());
        if (problem != CompanyCodeProblem::None) {
            prompter().info(companyCodeMessage(problem));
            return Result::Refused;
        }
    }
    if (prompter().yesNo(kMsgSaveQuestion) != Answer::Yes)
        return Result::Declined;
    // Done after the confirmation, so a declined save does not go through it.
    completeForSaving(m_row);
    return m_state == State::Insert ? saveNew(year) : saveEdited(year);
}

CompanyEditor::Result CompanyEditor::saveNew(int year)
{
    // The order is note, files, own copy, registry row. The row comes last because it is what
    // makes the company exist: a cut before it leaves a new company's note without a row, and
    // mending deletes the files.
    const QString code = m_row.code();
    if (m_row.name().trimmed().isEmpty()) {
        prompter().info(kMsgNameEmpty);
        return Result::Refused;
    }
    // Every file is checked before anything is made, so a refused company leaves nothing.
    if (fileExists(companyDbPath(code))) {
        prompter().info(kMsgCompanyExists);
        return Result::Refused;
    }
    if (fileExists(timeClockDbPath(code, year))) {
        prompter().info(kMsgTimeClockExists);
        return Result::Refused;
    }
    if (fileExists(leaveDbPath(code))) {
        prompter().info(kMsgLeaveExists);
        return Result::Refused;
    }
    // save() tested the form of the code alone; this also compares it with the codes in the
    // registry, where a company can stand without its files.
    const CompanyCodeProblem dup = checkCompanyCode(code, m_table.codes());
    if (dup != CompanyCodeProblem::None) {
        prompter().info(companyCodeMessage(dup));
        return Result::Refused;
    }

    if (!notePairSave(code, kNewCompanyNote))
        return Result::Failed;
    try {
        CompanyFiles::create(code, year);
        wrote("files");
    } catch (const std::exception& e) {
        pairSaved(code);
        reportError(kCreateFailed, e);
        return Result::Failed;
    }
    try {
        writeOwnCopy(m_row);
        // The insert works on a second row, and m_row takes it over after success. A failed insert
        // leaves the typed row in the Insert state, ready for another try.
        CompanyRow stored = m_row;
        m_table.insert(stored);
        wrote("registry");
        m_row = stored;
        m_loaded = m_row;
    } catch (const std::exception& e) {
        // The files were made by this save, as the checks above found none of them, so they can be
        // deleted again. Left in place they would make the next try end with the message that the
        // company exists.
        CompanyFiles::remove(code);
        pairSaved(code);
        reportError(kSaveFailed, e);
        return Result::Failed;
    }
    pairSaved(code);
    m_state = State::Browse;
    m_modified = false;
    setMainCompanyCode(code);
    setCompanyCaptions(m_row.name());
    Hooks::run(hook::RefreshCompanyList);
    return Result::Done;
}

CompanyEditor::Result CompanyEditor::saveEdited(int year)
{
    // Here the registry goes first and the copy second. If the program stops between them, the
    // note leads mending to write the copy from the registry; if it stops before both, the pair
    // still agrees and just the note is removed.
    const QString code = m_row.code();
    if (!notePairSave(code, kEditNote))
        return Result::Failed;
    try {
        // Only the fields changed here are written: another instance's changes stay, and one
        // both changed refuses the save naming it.
        CompanyRow stored;
        const LoadedSave saved = m_table.updateChanged(m_loaded, m_row, &stored);
        // The row stays in Edit with the typed values, so the clerk can see them beside the names
        // of the fields in conflict.
        if (saved.outcome == LoadedSave::Outcome::ChangedMeanwhile) {
            pairSaved(code);
            QStringList names;
            for (const QString& f : saved.columns)
                names << (m_caption ? m_caption(f) : f);
            prompter().warning(changedMeanwhileMessage(names));
            return Result::Refused;
        }
        // Another instance deleted the row: there is nothing left to update, so the typed values
        // are dropped and the first company is shown.
        if (saved.outcome == LoadedSave::Outcome::NotFound) {
            pairSaved(code);
            prompter().warning(QString::fromUtf8(kMsgRecordGone));
            loadFirst();
            return Result::Refused;
        }
        wrote("registry");
        // Browse is set before the company file is touched, as the registry already holds the
        // change; a failed copy must not leave the row looking unsaved.
        m_row = stored;
        m_loaded = m_row;
        m_state = State::Browse;
        m_modified = false;
    } catch (const std::exception& e) {
        pairSaved(code); // nothing of the registry's row was written
        reportError(kSaveFailed, e);
        return Result::Failed;
    }
    try {
        const std::optional<QString> aside = backup::leftAsideWarning(code);
        if (aside)
            prompter().error(*aside);
        // A code that names no files has just its registry row. When a warning was given, no
        // missing file is offered for creation and the copy is not written.
        if (isWellFormedCompanyCode(code) && !aside) {
            if (!fileExists(companyDbPath(code)) && prompter().yesNo(kMsgCreateMissingFile) == Answer::Yes)
                createDatabaseFile(companyDbPath(code), DbKind::Company);
            if (!fileExists(timeClockDbPath(code, year)) && prompter().yesNo(kMsgCreateMissingFile) == Answer::Yes)
                createDatabaseFile(timeClockDbPath(code, year), DbKind::TimeClock);
            // Without its file the company has no copy to write; the next save makes both.
            if (fileExists(companyDbPath(code)))
                writeOwnCopy(m_row);
        }
        pairSaved(code);
    } catch (const std::exception& e) {
        // The registry holds the change; its copy in the company file is put right at the next
        // start (the note stays), or by the next save.
        prompter().error(caughtFailureText(kCopyFailed.arg(code), e));
        // The result is Failed, but the registry has the new values, so the session and the list
        // must show them as after a full save.
        session().updateCompany(m_row.info());
        Hooks::run(hook::RefreshCompanyList);
        return Result::Failed;
    }
    session().updateCompany(m_row.info());
    Hooks::run(hook::RefreshCompanyList);
    return Result::Done;
}

CompanyEditor::Result CompanyEditor::remove()
{
    if (prompter().yesNo(kMsgDeleteQuestion) != Answer::Yes)
        return Result::Declined;
    // A new company not saved yet has neither row nor files; dropping the typed values is enough.
    if (m_state == State::Insert) {
        cancel();
        return Result::NothingToDo;
    }
    if (m_row.fid == 0)
        return Result::NothingToDo;
    const QString code = m_row.code();
    const bool wellFormed = isWellFormedCompanyCode(code);
    // Here No is the answer that goes on to the deletion; any other answer stops with nothing
    // removed.
    if (wellFormed && fileExists(companyDbPath(code))
        && prompter().yesNo(kMsgDeleteDataQuestion) != Answer::No)
        return Result::Declined;

    // The company logged into is left: typed work not saved is asked about first.
    if (wellFormed && session().isLoggedIn() && session().companyCode() == code && !Login::mayLeaveCompany())
        return Result::Declined;
    const int fid = m_row.fid;
    try {
        // The files go before the registry row: when they cannot be deleted the company stays in
        // the list and the deletion can be tried again. The connections are released first,
        // because an open file may refuse to go.
        if (wellFormed) {
            releaseConnections(code);
            if (!CompanyFiles::remove(code)) {
                prompter().info(kMsgCannotDelete);
                return Result::Failed;
            }
        }
        m_table.remove(fid);
    } catch (const std::exception& e) {
        reportError(kDeleteFailed, e);
        return Result::Failed;
    }
    afterDelete(fid);
    Hooks::run(hook::RefreshCompanyList);
    return Result::Done;
}

void CompanyEditor::afterDelete(int removedFid)
{
    // The row after the deleted one becomes current, or the one before it at the end.
    const QList<CompanyRow> rows = m_table.all();
    // With fids 3, 5 and 8 in that order, deleting 5 leads to 8, and deleting 8 finds no higher
    // fid and takes 5, the last left. `next` points into `rows`, which must live until the load
    // below.
    const CompanyRow* next = nullptr;
    for (const CompanyRow& r : rows)
        if (r.fid > removedFid) {
            next = &r;
            break;
        }
    if (!next && !rows.isEmpty())
        next = &rows.last();
    if (next) {
        load(next->fid);
        setMainCompanyCode(next->code());
    } else {
        m_row = CompanyRow{};
        m_state = State::Browse;
        m_modified = false;
    }
}

bool CompanyEditor::confirmHide()
{
    // An Edit state without a real change is asked about too, as edit() alone leaves Browse. Yes
    // discards the typed values through cancel().
    if (m_state == State::Browse)
        return true;
    if (prompter().yesNo(kMsgLeaveUnsaved) != Answer::Yes)
        return false;
    cancel();
    return true;
}

// ---- a save cut short ----

void setAfterCompanySaveWriteForTests(std::function<void(const char*)> hook) { afterWriteHook() = std::move(hook); }

QString mendCutShortCompanySaves(QSqlDatabase registry)
{
    QStringList told;
    const QDir data(Paths::data(QStringLiteral("Data")));
    // The note's name carries the code, so the folder listing is enough to find the saves to look
    // at. Hidden files are listed as well.
    for (const QString& name : data.entryList({QStringLiteral("*") + kPairNoteSuffix}, QDir::Files | QDir::Hidden)) {
        const QString code = name.chopped(kPairNoteSuffix.size());
        if (!isWellFormedCompanyCode(code))
            continue;
        // A note that cannot be read becomes an empty kind, which is not the new company's, so no
        // files are deleted on its account.
        const QByteArray kind = readWholeFile(data.filePath(name)).value_or(QByteArray());
        const QString file = QDir::toNativeSeparators(companyDbPath(code));
        // The try is inside the loop, so one company that cannot be mended does not keep the
        // others from it.
        try {
            const std::optional<CompanyRow> row = CompanyTable(registry).byCode(code);
            if (!row) {
                // A new company whose registry row was never written: the files made for it go.
                if (kind == kNewCompanyNote && !CompanyFiles::existing(code).isEmpty()) {
                    if (!CompanyFiles::remove(code)) {
                        told << QStringLiteral("\"%1\" kodlu firmanın yarıda kesilen açılışından kalan dosyalar "
                                               "silinemedi (%2); firmayı yeniden açmadan önce bu dosyaları silin.")
                                    .arg(code, file);
                        // Skips the removal of the note, so the next start tries the deletion
                        // again.
                        continue;
                    }
                    told << QStringLiteral("\"%1\" kodlu firmanın önceki çalışmada yarıda kesilen açılışı geri alındı: "
                                           "firma kaydedilmemişti, onun için oluşturulan dosyalar silindi. Firmayı "
                                           "yeniden açabilirsiniz.")
                                .arg(code);
                }
            } else if (QFileInfo::exists(companyDbPath(code))) {
                // The copy is compared before it is written: a save cut before its registry write,
                // or after its copy, finds them equal and is passed over without a message.
                ScopedDatabase own(companyDbPath(code), DbKind::Company, OpenMode::MustExist);
                CompanyTable copy(own.db());
                if (!copyMatches(*row, copy.first())) {
                    copy.writeCopy(*row);
                    told << QStringLiteral("\"%1\" kodlu firmanın önceki çalışmada yarıda kesilen kaydı tamamlandı: "
                                           "firma dosyasındaki kopyası (%2) kayıt defterindeki bilgilerle eşitlendi.")
                                .arg(code, file);
                }
            }
            // Reached when nothing is left to do for this code, also when the row exists but its
            // company file does not. An exception jumps over this line, and the note stays for the
            // next start.
            QFile::remove(data.filePath(name));
        } catch (const std::exception& e) {
            told << caughtFailureText(QStringLiteral("\"%1\" kodlu firmanın yarıda kesilen kaydı tamamlanamadı; "
                                                     "program bir sonraki açılışında yeniden deneyecek")
                                          .arg(code),
                                      e);
        }
    }
    // Empty when there was nothing to tell.
    return told.join(QStringLiteral("\n\r"));
}

// ---- the main window's boxes ----

void setMainCompanyCode(const QString& code) { MainBoxes::setCompanyCode(code); }

QString mainCompanyCode() { return MainBoxes::companyCode(); }

int mainWorkingYear()
{
    // A logged-in session's year goes before the year box.
    if (session().isLoggedIn() && session().workingYear() > 0)
        return session().workingYear();
    bool ok = false;
    // Text that is no number fails through `ok`, and a number outside 1950 to 2059 through the
    // range: 2059 is taken, while 2060 gives the current year.
    const int y = MainBoxes::yearText().toInt(&ok);
    if (ok && y >= 1950 && y < 2060)
        return y;
    return QDate::currentDate().year();
}


} // namespace velmora::shell

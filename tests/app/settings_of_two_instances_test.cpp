// Two instances never undo each other's settings: the company registration window and every
// window that writes a settings file write only what their user changed, onto what the other
// instance stored meanwhile; a field both changed is refused, named as the window shows it.
#include "common/connections.h"
#include "common/file_io.h"
#include "common/paths.h"
#include "common/ini_file.h"
#include "common/prompter.h"
#include "common/record_edit.h"
#include "shell/TayarlarF.h"
#include "shell/TgirisF.h"
#include "shell/company_files.h"
#include "shell/company_registry.h"
#include "shell/settings_file.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "second_process.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <thread>

namespace velmora::test {
namespace {

// "section/key=value;section/key=value" as pairs.
QList<std::pair<IniFile::Key, QString>> keyValues(const QString& text)
{
    QList<std::pair<IniFile::Key, QString>> out;
    for (const QString& pair : text.split(u';', Qt::SkipEmptyParts)) {
        const QString name = pair.section(u'=', 0, 0);
        out.append({{name.section(u'/', 0, 0), name.section(u'/', 1)}, pair.section(u'=', 1)});
    }
    return out;
}

// The other instance writing a settings file through the program's own writer: the keys of
// VELMORA_CHILD_SET written into VELMORA_CHILD_FILE, the file's lock held from the read to the
// write for VELMORA_CHILD_HOLD_MS.
TEST(SettingsOfTwoInstancesChild, WritesKeysUnderTheFilesLock)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second process of the settings two-instance tests";
    const QString path = qEnvironmentVariable("VELMORA_CHILD_FILE");
    const IniFileLock lock(path);
    ASSERT_TRUE(lock.held()) << lock.failureText().toStdString();
    IniFile ini(path);
    for (const auto& [key, value] : keyValues(qEnvironmentVariable("VELMORA_CHILD_SET")))
        ini.writeString(key.section, key.key, value);
    SecondProcess::say("writing");
    std::this_thread::sleep_for(std::chrono::milliseconds(qEnvironmentVariableIntValue("VELMORA_CHILD_HOLD_MS")));
    QString error;
    EXPECT_TRUE(ini.save(&error)) << error.toStdString();
    SecondProcess::say("written");
}

class SettingsOfTwoInstances : public ::testing::Test {
protected:
    void SetUp() override
    {
        startAssembledProgram(home.path());
        if (HasFatalFailure())
            return;
        shell::CompanyFiles::create(QStringLiteral("A"), 2024);
        ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
        shell::WindowRegistry::createProgramWindows();
    }
    void TearDown() override
    {
        takeProgramApart();
        session().resetForTests();
    }

    // The other instance writes `set` into `file`, holding the file's lock for `holdMs`; the
    // returned process is waiting in its write.
    static std::unique_ptr<SecondProcess> otherWrites(const QString& file, const QString& set, int holdMs)
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("VELMORA_CHILD_FILE"), file);
        env.insert(QStringLiteral("VELMORA_CHILD_SET"), set);
        env.insert(QStringLiteral("VELMORA_CHILD_HOLD_MS"), QString::number(holdMs));
        auto other = std::make_unique<SecondProcess>("SettingsOfTwoInstancesChild.WritesKeysUnderTheFilesLock", env);
        EXPECT_TRUE(other->waitFor(QStringLiteral("writing"))) << other->output().toStdString();
        return other;
    }
    void press(QWidget* w, const char* button)
    {
        prompts->clear();
        for (int k = 0; k < 8; ++k)
            prompts->queueAnswer(Answer::Yes);
        auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void typeInto(QWidget* w, const char* edit, const QString& text)
    {
        auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(edit));
        ASSERT_NE(e, nullptr) << edit;
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }

    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
};

// "Ayarları Sakla" of a window opened before the other instance stored the payroll's
// calculation day: this one's change is written beside it, the other's stays; the day both
// changed is refused naming it, and the window then shows what is stored.
TEST_F(SettingsOfTwoInstances, TheWorkingSettingsWindowKeepsTheOtherInstancesCalculationDay)
{
    auto* w = shell::WindowRegistry::get<TayarlarF>(QStringLiteral("ayarlarF"));
    ASSERT_NE(w, nullptr);
    w->show();
    const QString path = shell::WorkingSettings::path();
    QTest::mouseClick(w->findChild<QCheckBox*>(QStringLiteral("ilaveCheck")), Qt::LeftButton);
    {
        // The other writes its day while this one presses "Ayarları Sakla".
        auto other = otherWrites(path, QStringLiteral("BORDRO/secenek=1;BORDRO/gun=20;BORDRO/gunvar=E"), 600);
        press(w, "JvXPButton1");
        EXPECT_TRUE(other->finishedWell()) << other->output().toStdString();
    }
    const IniFile stored(path);
    EXPECT_EQ(stored.readString(QStringLiteral("BORDRO"), QStringLiteral("secenek")), QStringLiteral("1"))
        << "the other's calculation-day option was undone";
    EXPECT_EQ(stored.readString(QStringLiteral("BORDRO"), QStringLiteral("gun")), QStringLiteral("20"));
    EXPECT_EQ(stored.readString(QStringLiteral("BORDRO"), QStringLiteral("gunvar")), QStringLiteral("E"));
    EXPECT_EQ(stored.readString(QStringLiteral("BORDRO"), QStringLiteral("ilavechek")), QStringLiteral("E"))
        << "this one's box was lost";
    // The day in force is told, and of what was stored only this one's change.
    EXPECT_EQ(prompts->lastText(), QStringLiteral("Bordro Her Ayın 20.nci Günü Esas Alınarak Hesaplanacaktır.\n\r"
                                                  "Saklanan ayarlar: İlave Ücret Uygula: işaretli."));
    // The window and the program follow what is stored.
    EXPECT_TRUE(w->findChild<QRadioButton*>(QStringLiteral("yazayar1"))->isChecked());
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("gunEdit"))->text(), QStringLiteral("20"));
    EXPECT_EQ(shell::workingSettings().periodStartDay(), 20);

    // Both change the day: refused naming it, the other's day stays and is shown.
    typeInto(w, "gunEdit", QStringLiteral("25"));
    otherWrites(path, QStringLiteral("BORDRO/gun=15"), 0)->finishedWell();
    press(w, "JvXPButton1");
    ASSERT_FALSE(prompts->texts().isEmpty()) << "the day both changed was written over without a word";
    EXPECT_EQ(prompts->lastText(), changedMeanwhileMessage({QStringLiteral("Ayın Hesaplama Günü")}));
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("BORDRO"), QStringLiteral("gun")), QStringLiteral("15"));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("gunEdit"))->text(), QStringLiteral("15"));
    EXPECT_EQ(shell::workingSettings().periodStartDay(), 15);
}

// The other instance of the company registration window: the whole program started on the same
// data root, company A shown, the fields of VELMORA_CHILD_SET ("edit=text;...") typed and
// "Sakla" pressed; what it was told is printed.
TEST(CompanyOfTwoInstancesChild, TypesAndSaves)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second process of the company two-instance test";
    startAssembledProgram(qEnvironmentVariable("VELMORA_CHILD_HOME"));
    ScopedScriptedPrompter prompts;
    ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
    shell::WindowRegistry::createProgramWindows();
    auto* w = shell::WindowRegistry::get<TgirisF>(QStringLiteral("girisF"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->loadCompany(shell::CompanyTable(connections().db(Conn::Genel)).byCode(QStringLiteral("A"))->fid));
    w->show();
    for (const QString& pair : qEnvironmentVariable("VELMORA_CHILD_SET").split(u';', Qt::SkipEmptyParts)) {
        auto* e = w->findChild<QLineEdit*>(pair.section(u'=', 0, 0));
        ASSERT_NE(e, nullptr) << pair.toStdString();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, pair.section(u'=', 1));
    }
    prompts->clear();
    for (int k = 0; k < 8; ++k)
        prompts->queueAnswer(Answer::Yes);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("JvXPButton1")), Qt::LeftButton);
    std::cout << "told: " << prompts->texts().join(u" | ").toStdString() << std::endl;
    EXPECT_TRUE(prompts->texts().join(u' ').contains(QStringLiteral("Eminmisiniz")));
    takeProgramApart();
    SecondProcess::say("done");
}

// "Yeni Firma Kayıt-Değişiklik": the tax office the other instance saved stays when this one,
// opened before, saves the telephone (in the registry and in the company file's own copy);
// the tax office both changed is refused naming it.
TEST_F(SettingsOfTwoInstances, TheCompanyWindowKeepsTheOtherInstancesFields)
{
    auto* w = shell::WindowRegistry::get<TgirisF>(QStringLiteral("girisF"));
    ASSERT_NE(w, nullptr);
    // Company A as registered: its row in the registry.
    shell::CompanyRow registered = shell::CompanyRow::fresh(QStringLiteral("A"));
    registered.set(QStringLiteral("firmaadi"), QStringLiteral("A Tekstil"));
    registered.set(QStringLiteral("vergidairesi"), QStringLiteral("Şişli"));
    shell::completeForSaving(registered);
    shell::CompanyTable(connections().db(Conn::Genel)).insert(registered);
    const int fid = registered.fid;
    ASSERT_TRUE(w->loadCompany(fid));
    w->show();
    const auto other = [this](const QString& set) {
        QProcessEnvironment env;
        env.insert(QStringLiteral("VELMORA_CHILD_HOME"), home.path());
        env.insert(QStringLiteral("VELMORA_CHILD_SET"), set);
        SecondProcess child("CompanyOfTwoInstancesChild.TypesAndSaves", env);
        EXPECT_TRUE(child.finishedWell(60000)) << child.output().toStdString();
    };
    const auto registry = [fid] { return *shell::CompanyTable(connections().db(Conn::Genel)).byId(fid); };
    const auto ownCopy = [] { return *shell::CompanyTable(connections().db(Conn::Company)).first(); };

    other(QStringLiteral("vergidairesi=Kadikoy"));
    typeInto(w, "tel1", QStringLiteral("02125550000"));
    press(w, "JvXPButton1");
    for (const shell::CompanyRow& row : {registry(), ownCopy()}) {
        EXPECT_EQ(row.text(QStringLiteral("vergidairesi")), QStringLiteral("Kadikoy")) << "the other's tax office was undone";
        EXPECT_EQ(row.text(QStringLiteral("tel1")), QStringLiteral("02125550000"));
    }
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("vergidairesi"))->text(), QStringLiteral("Kadikoy"));

    // Both change the tax office: refused naming it, the other's stays.
    typeInto(w, "vergidairesi", QStringLiteral("Uskudar"));
    other(QStringLiteral("vergidairesi=Besiktas"));
    press(w, "JvXPButton1");
    ASSERT_FALSE(prompts->texts().isEmpty());
    EXPECT_EQ(prompts->lastText(), changedMeanwhileMessage({QStringLiteral("Vergi Dairesi")}));
    EXPECT_EQ(registry().text(QStringLiteral("vergidairesi")), QStringLiteral("Besiktas"));
    EXPECT_EQ(ownCopy().text(QStringLiteral("vergidairesi")), QStringLiteral("Besiktas"));
}


// ---- every press that writes a settings file, found by its effect ----

// The settings files of a data root: the files directly in it that are no database (nor a
// database's side file), no lock and no temporary file, and read as settings.
QStringList settingsFilesOf(const QString& root)
{
    QStringList out;
    for (const QFileInfo& f : QDir(root).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString name = f.fileName();
        if (name.contains(QLatin1String(".db")) || name.endsWith(QLatin1String(".lock")) || name.contains(QLatin1String(".yaziliyor-"))
            || name.startsWith(u'.') || f.size() > 256 * 1024)
            continue;
        const IniFile ini(f.absoluteFilePath());
        if (f.size() == 0 || !ini.sectionNames().isEmpty())
            out << name;
    }
    return out;
}

// A file as a write leaves it: its bytes, its inode and its change time (a file written again
// with the same bytes is told apart too).
struct FileMark {
    QByteArray bytes;
    qint64 inode = -1;
    qint64 changedNs = -1;
    bool operator==(const FileMark&) const = default;
};

QMap<QString, FileMark> marksOf(const QString& root)
{
    QMap<QString, FileMark> out;
    for (const QString& name : settingsFilesOf(root)) {
        const QString path = QDir(root).filePath(name);
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        out.insert(name, FileMark{readWholeFile(path).value_or(QByteArray()), qint64(st.st_ino),
                                  qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec});
    }
    return out;
}

// Another value of the same kind: a flag turned, a number one more, a text lengthened.
QString otherValue(const QString& v)
{
    static const QList<std::pair<QString, QString>> turned{
        {u"E"_qs, u"H"_qs}, {u"1"_qs, u"2"_qs}, {u"TRUE"_qs, u"FALSE"_qs}};
    for (const auto& [a, b] : turned) {
        if (v == a)
            return b;
        if (v == b)
            return a;
    }
    bool number = false;
    const int n = v.toInt(&number);
    return number ? QString::number(n + 1) : v + u"-B"_qs;
}

// Every key of a settings file, "section/key" -> value.
QMap<QString, QString> keysOf(const QString& path)
{
    QMap<QString, QString> out;
    const IniFile ini(path);
    for (const QString& section : ini.sectionNames())
        for (const QString& key : ini.keys(section))
            out.insert(section + u'/' + key, ini.readString(section, key));
    return out;
}

// Presses a button of the walk: questions answered Yes, texts and file choices cancelled, an
// exception told by the program's handler as an event handler's is.
void pressForTheWalk(ScriptedPrompter& prompts, QAbstractButton* b)
{
    prompts.clear();
    for (int k = 0; k < 30; ++k) {
        prompts.queueAnswer(Answer::Yes);
        prompts.queueText(std::nullopt);
        prompts.queueSavePath(std::nullopt);
    }
    try {
        b->click();
    } catch (const std::exception&) {
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The other instance as one opened after the other's change: the whole program started on the
// data root VELMORA_CHILD_HOME, logged into A, the window VELMORA_CHILD_WINDOW shown and its
// button VELMORA_CHILD_BUTTON pressed as the walk presses it.
TEST(SettingsOfTwoInstancesChild, PressesAsAFreshInstance)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second process of the settings walk";
    startAssembledProgram(qEnvironmentVariable("VELMORA_CHILD_HOME"));
    WalkableProgram walkable;
    walkable.start();
    ScopedScriptedPrompter prompts;
    ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
    QPointer<QWidget> w = shell::WindowRegistry::find(qEnvironmentVariable("VELMORA_CHILD_WINDOW"));
    ASSERT_TRUE(w);
    w->show();
    pickFirstRows(w);
    QPointer<QAbstractButton> b = w->findChild<QAbstractButton*>(qEnvironmentVariable("VELMORA_CHILD_BUTTON"));
    ASSERT_TRUE(b);
    pressForTheWalk(*prompts, b);
    walkable.stop();
    takeProgramApart();
    SecondProcess::say("done");
}

class SettingsFilesOfTwoInstances : public ProgramWalk {
protected:
    void SetUp() override
    {
        startLoggedInto(QStringLiteral("A"));
    }
    void logInAgain()
    {
        if (!connections().isOpen(Conn::Genel))
            connections().openShared();
        if (!session().isLoggedIn())
            logIntoCompany(*prompts, QStringLiteral("A"), 2024);
    }
};

// Every button of every window, program windows included, whose press writes a settings file
// of the data root (found by the file written again): after another instance changed every key
// of the file (a real second process, through the program's writer), the press writes the file
// as an instance opened after that change writes it (a second process started on a copy of the
// data root then), or it is refused naming the field. So no window writes back a setting it read
// before the other's change.
TEST_F(SettingsFilesOfTwoInstances, EveryPressWritingASettingsFileKeepsTheOtherInstancesSettings)
{
    const QString root = Paths::dataRoot();
    struct Found {
        QString window, button;
        QStringList files;
        QSet<QString> changed; // "file/section/key" whose value the press changed
    };
    std::vector<Found> found;
    for (const QString& name : shell::WindowRegistry::registered()) {
        // The SGK window's buttons go to the SGK's web pages.
        if (name == u"ebeyannameF")
            continue;
        QPointer<QWidget> w = shell::WindowRegistry::find(name);
        if (!w)
            continue;
        QStringList buttons;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (!b->text().isEmpty() && !b->objectName().isEmpty() && !buttons.contains(b->objectName()))
                buttons << b->objectName();
        for (const QString& buttonName : std::as_const(buttons)) {
            logInAgain();
            w = shell::WindowRegistry::find(name);
            QPointer<QAbstractButton> b = w ? w->findChild<QAbstractButton*>(buttonName) : nullptr;
            if (!b || !b->isEnabled())
                continue;
            w->show();
            pickFirstRows(w);
            const QMap<QString, FileMark> before = marksOf(root);
            QMap<QString, QMap<QString, QString>> keysBefore;
            for (const QString& file : before.keys())
                keysBefore.insert(file, keysOf(QDir(root).filePath(file)));
            pressForTheWalk(*prompts, b);
            const QMap<QString, FileMark> after = marksOf(root);
            QStringList written;
            QSet<QString> changed;
            for (auto [file, mark] : after.asKeyValueRange()) {
                if (before.value(file) == mark)
                    continue;
                written << file;
                for (auto [key, value] : keysOf(QDir(root).filePath(file)).asKeyValueRange())
                    if (keysBefore.value(file).value(key) != value)
                        changed << file + u'/' + key;
            }
            if (!written.isEmpty())
                found.push_back({name, buttonName, written, changed});
            if (w)
                w->hide();
        }
    }
    logInAgain();

    QStringList went;
    int compared = 0;
    for (const Found& f : found) {
        SCOPED_TRACE((f.window + u'/' + f.button).toStdString());
        QPointer<QWidget> w = shell::WindowRegistry::find(f.window);
        if (!w)
            continue;
        w->show();
        pickFirstRows(w);
        // The other instance changes every key of the files the press writes.
        for (const QString& file : f.files) {
            QStringList set{u"Diger/Baska=Orada"_qs};
            for (auto [key, value] : keysOf(QDir(root).filePath(file)).asKeyValueRange())
                set << key + u'=' + otherValue(value);
            QProcessEnvironment env;
            env.insert(QStringLiteral("VELMORA_CHILD_FILE"), QDir(root).filePath(file));
            env.insert(QStringLiteral("VELMORA_CHILD_SET"), set.join(u';'));
            env.insert(QStringLiteral("VELMORA_CHILD_HOLD_MS"), QStringLiteral("0"));
            SecondProcess other("SettingsOfTwoInstancesChild.WritesKeysUnderTheFilesLock", env);
            ASSERT_TRUE(other.finishedWell()) << other.output().toStdString();
        }
        // An instance opened after that change: the data root as it is now, copied.
        QTemporaryDir fresh;
        for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString from = it.next();
            const QString to = QDir(fresh.path()).filePath(QDir(root).relativeFilePath(from));
            QDir().mkpath(QFileInfo(to).absolutePath());
            QFile::copy(from, to);
        }
        QPointer<QAbstractButton> b = w->findChild<QAbstractButton*>(f.button);
        if (!b || !b->isEnabled())
            continue;
        // A box that stores itself when clicked stores what it shows after the click: the
        // user's own change of that one setting, whatever the other stored.
        const bool storesItself = b->isCheckable();
        pressForTheWalk(*prompts, b);
        const QString told = prompts->texts().join(u" | "_qs);
        logInAgain();
        if (w)
            w->hide();
        if (told.contains(QStringLiteral("şu alanları değiştirdi"))) {
            went << f.window + u'/' + f.button + u"(refused)"_qs;
            continue; // refused naming the fields
        }
        QProcessEnvironment env;
        env.insert(QStringLiteral("VELMORA_CHILD_HOME"), fresh.path());
        env.insert(QStringLiteral("VELMORA_CHILD_WINDOW"), f.window);
        env.insert(QStringLiteral("VELMORA_CHILD_BUTTON"), f.button);
        SecondProcess opened("SettingsOfTwoInstancesChild.PressesAsAFreshInstance", env);
        if (!opened.finishedWell(90000)) {
            ADD_FAILURE() << "the instance opened after the change did not press: " << opened.output().toStdString();
            continue;
        }
        went << f.window + u'/' + f.button + u'(' + f.files.join(u',') + u')';
        for (const QString& file : f.files) {
            const QMap<QString, QString> here = keysOf(QDir(root).filePath(file));
            QMap<QString, QString> there = keysOf(QDir(fresh.path()).filePath(file));
            for (QString& v : there)
                v.replace(fresh.path(), root);
            for (const QString& key : QSet<QString>(here.keyBegin(), here.keyEnd()) | QSet<QString>(there.keyBegin(), there.keyEnd())) {
                if (storesItself && f.changed.contains(file + u'/' + key))
                    continue;
                ++compared;
                EXPECT_EQ(here.value(key), there.value(key))
                    << file.toStdString() << " " << key.toStdString()
                    << ": this instance, opened before the other's change, wrote another value than one opened after it; told: "
                    << told.toStdString();
            }
        }
    }
    std::cout << "Presses writing a settings file: " << went.join(u", "_qs).toStdString() << "\n"
              << compared << " keys compared" << std::endl;
    // The windows of the issue are among them: the working settings and the backup settings.
    for (const char* press : {"ayarlarF/JvXPButton1", "girisRF/OtoYedAyarSaklaBtn"})
        EXPECT_TRUE(went.join(u' ').contains(QLatin1String(press))) << press << " not found: " << went.join(u' ').toStdString();
}

} // namespace
} // namespace velmora::test

/*
 * Drives the workplace, profession, union and transfer windows through their editors, buttons and
 * grids, then checks the stored rows and the messages that result. The tests share a fixture with
 * the company database and a recorder of prompts: an answer is queued before the call that asks,
 * and the message is read after it. The union window borrows a person list, and its member boxes
 * are filled from that list and from the current union. The last test adds a second process
 * writing to the same file, so a save meets changes made after the row was shown.
 */
#include "common/amount_text.h"
#include "personnel/TTransferF.h"
#include "personnel/TisyeriF.h"
#include "personnel/TmeslekanaF.h"
#include "personnel/TozlukraporF.h"
#include "personnel/TsendikaF.h"
#include "personnel/definitions_schema.h"

#include "shell/TyardimF.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include "common/loaded_rows.h"
#include "held_write.h"
#include "personnel_fixture.h"
#include "test_support.h"
#include "window_fit.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace velmora;

namespace {

struct WindowsFixture : test::PersonnelFixture {
    void SetUp() override
    {
        PersonnelFixture::SetUp();
        registerPersonnelDefinitionTables();
        // The definition tables are registered after the base set-up has opened the database, so
        // the schema has to be brought up to date once more here. Without this step the windows
        // would query tables the file lacks.
        ensureSchema(db, DbKind::Company);
    }
    // Offscreen pictures of the windows, for looking at them by eye.
    static void grab(QWidget& w, const char* name)
    {
        // An ordinary run leaves the variable unset, so nothing is resized and no picture is
        // written.
        if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR")) {
            w.resize(1100, 650);
            w.grab().save(qEnvironmentVariable("VELMORA_GRAB_DIR") + u'/' + QString::fromLatin1(name) + u".png"_qs);
        }
    }
};

// Replaces the text of an editor as a user would, for windows that listen to textEdited. The
// widget must be a QLineEdit; a combo box or a null pointer fails the assertion, which ends this
// helper but not the test that called it.
void type(QWidget* w, const QString& text)
{
    auto* e = qobject_cast<QLineEdit*>(w);
    ASSERT_NE(e, nullptr);
    e->setFocus();
    e->clear();
    // insert() puts the text through the box's validator, which setText() would bypass.
    e->insert(text);
    // The signal carries the text asked for, even if the box accepted less of it.
    emit e->textEdited(text);
}

} // namespace

TEST_F(WindowsFixture, WorkplaceWindowSavesTheNumberAndMasksThePasswords)
{
    TisyeriF w(db);
    w.show();
    w.YeniEkle();
    type(w.editor(u"anaisyeri"_qs), u"Merkez"_qs);
    // One value for each entry of sgkParts(), in the same order. The loop below pairs them by
    // index, so a reordered part list needs the same change here.
    const char* parts[] = {"2", "1234", "01", "02", "1234567", "034", "12", "55", "999"};
    for (int k = 0; k < 9; ++k)
        type(w.editor(sgkParts()[k].field), QString::fromLatin1(parts[k]));
    type(w.editor(u"eBeyanIsyeriSifre"_qs), u"gizli"_qs);
    EXPECT_EQ(static_cast<QLineEdit*>(w.editor(u"eBeyanIsyeriSifre"_qs))->echoMode(), QLineEdit::Password);
    auto* province = static_cast<QLineEdit*>(w.editor(u"sskILKODU"_qs));
    // Emptied first, because the keys would otherwise be added to the "034" typed by the loop.
    province->clear();
    QTest::keyClicks(province, u"0a34"_qs);
    EXPECT_EQ(province->text(), u"0a34"_qs) << "every key is kept as typed";
    // The sector of the five-point incentive: as the company until chosen.
    auto* sector = static_cast<QComboBox*>(w.editor(u"imalat"_qs));
    EXPECT_EQ(sector->currentText(), u"Firma Gibi"_qs);
    // findData looks for the stored code, not the caption. The same "E" is expected in the imalat
    // column after the save.
    sector->setCurrentIndex(sector->findData(u"E"_qs));
    // A letter never reaches a part: the save refuses it by the part's name and writes nothing.
    prompts->clear();
    w.Sakla();
    EXPECT_TRUE(prompts->lastText().contains(u"\"İL KODU\""_qs)) << prompts->lastText().toStdString();
    EXPECT_EQ(scalar(db, u"SELECT COUNT(*) FROM isyeri"_qs).toInt(), 0);
    // With the old text selected, the first key replaces "0a34" and the box ends up with "034"
    // alone.
    province->selectAll();
    QTest::keyClicks(province, u"034"_qs);
    w.Sakla();
    // The number is the first seven parts joined without separators: 2, 1234, 01, 02, 1234567,
    // 034, 12, which gives 21 digits. The last two parts, 55 and 999, are not in it.
    EXPECT_EQ(scalar(db, u"SELECT sskno FROM isyeri"_qs).toString(), u"212340102123456703412"_qs);
    EXPECT_EQ(scalar(db, u"SELECT imalat FROM isyeri"_qs).toString(), u"E"_qs);
    EXPECT_EQ(w.grid()->model()->rowCount(), 1);
    grab(w, "TisyeriF");
}

TEST_F(WindowsFixture, WorkplaceGridMenuOpensTheSgkPagesOfTheCurrentWorkplace)
{
    // Declared outside the inner block because the hooks write into it by reference. It has to
    // outlive the window and stay valid until the hooks are removed.
    QStringList calls;
    for (const QString& hook : TisyeriF::sgkLoginHooks())
        shell::Hooks::add(hook, [&calls, hook](const QString& arg) { calls << hook + u':' + arg; });
    {
        TisyeriF w(db);
        w.show();
        w.YeniEkle();
        // The saved workplace becomes the current one, and its name is the argument the menu items
        // hand to the hooks.
        type(w.editor(u"anaisyeri"_qs), u"Merkez"_qs);
        w.Sakla();
        const char* items[] = {"İşyeri Bazında e Bildirge", "İşyeri Bazında e Borcu Yok", "İşyeri Bazında e İşe Giriş Çıkış",
                               "Çalışılmadığına Dair Bildirim"};
        for (const char* caption : items) {
            QAction* item = nullptr;
            for (QAction* a : w.grid()->actions())
                if (a->text() == QString::fromUtf8(caption))
                    item = a;
            ASSERT_NE(item, nullptr) << caption;
            item->trigger();
        }
        for (QAction* a : w.grid()->actions())
            EXPECT_FALSE(a->text().contains(u"V2"_qs));
    }
    // The hook registry is shared by the whole process. A hook left in it would write to the
    // destroyed list when a later test triggers it.
    for (const QString& hook : TisyeriF::sgkLoginHooks())
        shell::Hooks::remove(hook);
    const QStringList& h = TisyeriF::sgkLoginHooks();
    // Four menu items reach hooks 0, 2, 3 and 4. Hook 1 is registered too, so a call to it would
    // show up here as an extra entry.
    EXPECT_EQ(calls, (QStringList{h[0] + u":Merkez"_qs, h[2] + u":Merkez"_qs, h[3] + u":Merkez"_qs, h[4] + u":Merkez"_qs}));
}

// A 1280x800 screen less its task bar: every button of the workplaces window can be reached.
TEST_F(WindowsFixture, EveryButtonOfTheWorkplacesWindowFitsA1280By800Screen)
{
    TisyeriF w(db);
    // 760 is the screen height of 800 less 40 pixels for the task bar.
    const QStringList out = test::buttonsOutOfReach(w, QSize(1280, 760));
    EXPECT_TRUE(out.isEmpty()) << out.join(u", ").toStdString();
    if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR"))
        w.grab().save(qEnvironmentVariable("VELMORA_GRAB_DIR") + u"/TisyeriF-1280.png"_qs);
}

TEST_F(WindowsFixture, ProfessionPickOnlyFromTheCard)
{
    // The folder is declared before the database, so it is destroyed after it and the file is
    // closed by the time it is removed.
    QTemporaryDir meslekDir;
    ScopedDatabase meslek(meslekDir.filePath(u"MeslekAna.db"_qs), DbKind::Meslek, OpenMode::CreateIfMissing);
    exec(meslek.db(), u"INSERT INTO meslekler (meslek_kodu, meslek_adi) VALUES ('7212.05', 'Kaynak Ustası'), "
                      "('5120.04', 'Aşçı Ustası'), ('7212.01', 'Kaynakçı')"_qs);
    TmeslekanaF w(meslek.db());
    w.openFromMainWindow();
    EXPECT_EQ(w.rowCount(), 3);
    // Opened from the main window, the list has no card to give the profession to, so picking is
    // answered with a message.
    w.SEC();
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgPickOnlyFromCard));

    QString code, name;
    bool cardHasPerson = false;
    // The callback is the card's side of the pick. Returning false means it could not take the
    // profession, and the window then shows its message; returning true accepts it and the window
    // closes. The flag is captured by reference, so changing it below alters the next answer.
    w.openForCard(u"7212.01"_qs, [&](const QString& c, const QString& n) {
        if (!cardHasPerson)
            return false;
        code = c;
        name = n;
        return true;
    });
    w.SEC();
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgCardNeedsPerson));
    cardHasPerson = true;
    w.SEC();
    EXPECT_EQ(code, u"7212.01"_qs) << "the list starts on the person's code";
    EXPECT_EQ(name, u"Kaynakçı"_qs);
    EXPECT_FALSE(w.isVisible());

    w.openFromMainWindow();
    type(w.findChild<QLineEdit*>(u"Edit1"_qs), u"kaynak"_qs);
    // "kaynak" in lower case finds "Kaynak Ustası" and "Kaynakçı"; "Aşçı Ustası" drops out.
    EXPECT_EQ(w.rowCount(), 2);
    w.sortBy(0);
    EXPECT_EQ(w.grid()->model()->index(0, 0).data().toString(), u"7212.05"_qs) << "second click on the code: descending";
    grab(w, "TmeslekanaF");
}

TEST_F(WindowsFixture, UnionAndProfessionHelpButtonsShowTheirTexts)
{
    // The help buttons write into the registered help window, so it is registered and created
    // before either button is clicked.
    shell::WindowRegistry::add(20, u"yardimF"_qs, [] { return new TyardimF; });
    shell::WindowRegistry::createAll();
    auto* help = shell::WindowRegistry::get<TyardimF>(u"yardimF"_qs);
    ASSERT_NE(help, nullptr);
    // The union window keeps using this list through the pointer, so the list is declared first
    // and destroyed last.
    TozlukraporF list(db);
    TsendikaF unions(db, &list);
    unions.findChild<QPushButton*>(u"yardimBtn"_qs)->click();
    EXPECT_TRUE(help->text().startsWith(u"SENDİKA VE SENDİKALILAR"_qs));
    QTemporaryDir meslekDir;
    ScopedDatabase meslek(meslekDir.filePath(u"MeslekAna.db"_qs), DbKind::Meslek, OpenMode::CreateIfMissing);
    TmeslekanaF professions(meslek.db());
    professions.findChild<QPushButton*>(u"yardimBtn"_qs)->click();
    EXPECT_TRUE(help->text().startsWith(u"MESLEK KODLARI"_qs));
    // The registry is static and would carry the help window over into the tests that follow.
    shell::WindowRegistry::destroyAll();
    shell::WindowRegistry::clear();
}

TEST_F(WindowsFixture, UnionMemberPickedFromTheSharedList)
{
    stored(person(u"Ayşe"_qs, u"Kaya"_qs));
    TozlukraporF list(db);
    TsendikaF w(db, &list);
    w.show();
    static_cast<QLineEdit*>(w.unionEditor(u"sendika_kodu"_qs))->setText(u"S1"_qs);
    static_cast<QLineEdit*>(w.unionEditor(u"kesinti_orani"_qs))->setText(u"1"_qs);
    w.SendikaKaydet();
    w.UyeYeni();
    // The test never shows the list itself; being visible proves that starting a new member opened
    // it.
    EXPECT_TRUE(list.isVisible());
    // One person is stored, so the list's current row can only be Ayşe.
    list.Sec();
    EXPECT_EQ(w.memberBox(u"adiEdit"_qs)->text(), u"Ayşe"_qs);
    // The copy takes its values from the selected union, so a row is selected before it.
    w.unionGrid()->selectRow(0);
    w.copyUnionRule();
    EXPECT_EQ(w.memberBox(u"sendikakoduEdit"_qs)->text(), u"S1"_qs);
    w.UyeKaydet();
    EXPECT_EQ(w.memberGrid()->model()->rowCount(), 1);
    grab(w, "TsendikaF");
    grab(list, "TozlukraporF");
}

// A union stored with a deduction form or exemption its lists do not offer shows it as stored,
// and a save of another field keeps it.
TEST_F(WindowsFixture, UnionChoiceTheListsDoNotOfferIsShownAndKept)
{
    TozlukraporF list(db);
    TsendikaF w(db, &list);
    w.show();
    // Neither helper checks the cast: edit is for fields shown in a text box, box for those shown
    // in a combo box.
    auto edit = [&](const char* f) { return static_cast<QLineEdit*>(w.unionEditor(QString::fromLatin1(f))); };
    auto box = [&](const char* f) { return static_cast<QComboBox*>(w.unionEditor(QString::fromLatin1(f))); };
    edit("sendika_kodu")->setText(u"S1"_qs);
    w.SendikaKaydet();
    exec(db, u"UPDATE sendika SET kesinti_sekli = 'Eski Şekil', vergi_muaf = 'X'"_qs);
    // The update went straight to the database behind the window, which still holds the row as it
    // was saved.
    w.refresh();
    w.unionGrid()->selectRow(0);
    EXPECT_EQ(box("kesinti_sekli")->currentText(), u"Eski Şekil"_qs);
    EXPECT_EQ(box("vergi_muaf")->currentText(), u"X"_qs);
    QTest::keyClicks(edit("sendika_adi"), u"Yeni ad"_qs);
    w.SendikaKaydet();
    // In SQL a NULL in any part makes the whole joined text NULL, so a lost value in one column
    // fails the comparison as well.
    EXPECT_EQ(scalar(db, u"SELECT kesinti_sekli || '/' || vergi_muaf || '/' || sendika_adi FROM sendika"_qs).toString(),
              u"Eski Şekil/X/Yeni ad"_qs);
}

TEST_F(WindowsFixture, UnionDecimalsSurviveShowAndSaveAndCancelDeletesNothing)
{
    TozlukraporF list(db);
    TsendikaF w(db, &list);
    w.show();
    auto edit = [&](const char* f) { return static_cast<QLineEdit*>(w.unionEditor(QString::fromLatin1(f))); };
    edit("sendika_kodu")->setText(u"S1"_qs);
    // Figures are typed with a dot between thousands and a comma before decimals: "1.250,75" is
    // stored as 1250.75.
    edit("kesinti_tutari")->setText(u"1.250,75"_qs);
    edit("kesinti_orani")->setText(u"1,5"_qs);
    edit("kesinti_saat")->setText(u"8"_qs);
    edit("kesinti_cal_saati")->setText(u"7,5"_qs);
    w.SendikaKaydet();
    w.unionGrid()->selectRow(0);
    // The text shown must be in the form the save reads, since the next save parses this box
    // again.
    EXPECT_EQ(edit("kesinti_cal_saati")->text(), u"7,5"_qs);
    w.SendikaKaydet(); // saved again as shown: still 7.5, not 75
    w.unionGrid()->selectRow(0);
    w.copyUnionRule();
    EXPECT_EQ(w.memberBox(u"gunlukcalsaatEdit"_qs)->text(), u"7,5"_qs);
    // Hides the fixture's stored(), which writes a person, for the rest of this test. The figures
    // read through it have exact binary values, so they can be compared without a tolerance.
    const auto stored = [&](const char* f) {
        return scalar(db, QStringLiteral("SELECT %1 FROM sendika").arg(QString::fromLatin1(f))).toDouble();
    };
    EXPECT_EQ(stored("kesinti_cal_saati"), 7.5);
    EXPECT_EQ(stored("kesinti_tutari"), 1250.75);
    EXPECT_EQ(stored("kesinti_orani"), 1.5);

    // "Sil / Vazgeç" while a row is typed cancels the typing; the stored union stays.
    QTest::keyClicks(edit("sendika_adi"), u"Yeni ad"_qs);
    prompts->queueAnswer(Answer::Yes);
    w.SendikaSil();
    EXPECT_EQ(scalar(db, u"SELECT COUNT(*) FROM sendika"_qs).toInt(), 1);
    EXPECT_TRUE(edit("sendika_adi")->text().isEmpty());
    // A new, still empty row counts as typing too: Yes drops it and the count stays at 1.
    w.SendikaYeni();
    prompts->queueAnswer(Answer::Yes);
    w.SendikaSil();
    EXPECT_EQ(scalar(db, u"SELECT COUNT(*) FROM sendika"_qs).toInt(), 1);
    // Not typing: Yes deletes the current union.
    prompts->queueAnswer(Answer::Yes);
    w.SendikaSil();
    EXPECT_EQ(scalar(db, u"SELECT COUNT(*) FROM sendika"_qs).toInt(), 0);
}

// A due is never below 0: "-100" (or any minus) in a union's figures is refused with the message
// naming the box, and no union is written.
TEST_F(WindowsFixture, UnionFiguresBelowZeroAreRefused)
{
    TozlukraporF list(db);
    TsendikaF w(db, &list);
    w.show();
    auto edit = [&](const char* f) { return static_cast<QLineEdit*>(w.unionEditor(QString::fromLatin1(f))); };
    // The field name finds the box, while the caption is what the refusal has to quote.
    const std::pair<const char*, const char*> boxes[] = {{"kesinti_tutari", "Kesinti Tutarı"}, {"kesinti_orani", "Kesinti Oranı"},
                                                         {"kesinti_saat", "Kesinti Saat"}, {"kesinti_cal_saati", "Günlük Çalışma Saati"}};
    for (const auto& [name, caption] : boxes) {
        edit("sendika_kodu")->setText(u"S1"_qs);
        edit(name)->setText(u"-100"_qs);
        prompts->clear();
        w.SendikaKaydet();
        // Comparing the whole list also proves that one message was shown, not one per box.
        EXPECT_EQ(prompts->texts(), QStringList{amountRuleMessage(QString::fromUtf8(caption), u"-100"_qs, unsignedRule())}) << name;
        // The refused text stays in its box for the user to correct.
        EXPECT_EQ(edit(name)->text(), u"-100"_qs);
        EXPECT_EQ(scalar(db, u"SELECT COUNT(*) FROM sendika"_qs).toInt(), 0) << name;
        // A valid figure goes back in, so the next round can be refused for its own box alone.
        // After the loop all four boxes hold 100 and the save succeeds.
        edit(name)->setText(u"100"_qs);
    }
    prompts->clear();
    w.SendikaKaydet();
    EXPECT_EQ(scalar(db, u"SELECT kesinti_tutari FROM sendika"_qs).toDouble(), 100.0) << prompts->texts().join(u'|').toStdString();
}

TEST_F(WindowsFixture, TransferListsAnotherCompanysFile)
{
    QTemporaryDir other;
    const QString path = other.filePath(u"F2.db"_qs);
    {
        // The inner block closes this database before the window opens the same file.
        ScopedDatabase f(path, DbKind::Company, OpenMode::CreateIfMissing);
        exec(f.db(), u"INSERT INTO pers (adi, giris_tarihi, cikis_tarihi) VALUES ('Yeni', '2024-03-05', NULL), "
                     "('Giden', '2020-01-01', '2024-03-20'), ('Eski', '2020-01-01', NULL)"_qs);
    }
    TTransferF w;
    w.setRange(QDate(2024, 3, 1), QDate(2024, 3, 31));
    ASSERT_TRUE(w.listFile(path));
    // The range is March 2024. "Yeni" entered on the 5th and "Giden" left on the 20th, so both are
    // listed; "Eski" entered in 2020 and has no leaving date, so he is not.
    EXPECT_EQ(w.rowCount(), 2);
    EXPECT_FALSE(w.listFile(other.filePath(u"yok.db"_qs)));
    EXPECT_EQ(prompts->lastText(), u'"' + other.filePath(u"yok.db"_qs) + u"\" firma mevcut değil?"_qs);
    grab(w, "TTransferF");
}

// Defines the test that the second process runs. The name passed to HeldWrite below is built from
// this one, so the two must be renamed together.
VELMORA_HELD_WRITE_CHILD(UnionMembersOtherCopy)

// Another copy of the program writes the member row this window shows, its write landing
// inside this window's "Kaydet" of the member (the other process holds the file until this
// one waits for it): fields only the other copy changed stay; a rate both changed is refused
// naming the person and the field; a member for a person the other copy deleted is refused
// naming him.
TEST_F(WindowsFixture, AMemberSaveKeepsAnotherCopysChangeAndRefusesOverItsOwnField)
{
    stored(person(u"Ayşe"_qs, u"Kaya"_qs));
    TozlukraporF list(db);
    TsendikaF w(db, &list);
    w.show();
    // The unions differ in code and rate, so picking the other one changes two fields of the
    // member at once.
    for (const auto& [code, rate] : {std::pair{"S1", "1"}, std::pair{"S2", "2"}}) {
        w.SendikaYeni();
        static_cast<QLineEdit*>(w.unionEditor(u"sendika_kodu"_qs))->setText(QString::fromLatin1(code));
        static_cast<QLineEdit*>(w.unionEditor(u"kesinti_orani"_qs))->setText(QString::fromLatin1(rate));
        w.SendikaKaydet();
    }
    ASSERT_EQ(w.unionGrid()->model()->rowCount(), 2);
    // A union's rule copied into the member boxes as the clerk does it: a double click on its row.
    const auto pickUnion = [&](int row) {
        // An item view takes mouse events on its viewport, and visualRect gives its position in
        // the viewport's coordinates.
        QTableView* g = w.unionGrid();
        const QPoint at = g->visualRect(g->model()->index(row, 1)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at); // press, release, then the double-click press
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    };
    w.UyeYeni();
    list.Sec();
    pickUnion(0);
    ASSERT_EQ(w.memberBox(u"sendikakoduEdit"_qs)->text(), u"S1"_qs);
    auto* save = w.findChild<QPushButton*>(u"uyeKaydetBtn"_qs);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(w.memberGrid()->model()->rowCount(), 1) << prompts->lastText().toStdString();
    // Reads without a condition, which is enough while the table holds one member.
    const auto member = [&](const char* f) { return scalar(db, QStringLiteral("SELECT %1 FROM sendikalilar").arg(QString::fromLatin1(f))); };
    const QString path = dir.filePath(u"F1.db"_qs);
    const char* child = "UnionMembersOtherCopy.HeldWriteChild";

    // Puts S2 and rate 2 in the boxes without saving. The other copy then changes vergi_muaf and
    // sadi, so the two sets of changes do not overlap and both must survive.
    pickUnion(1);
    {
        test::HeldWrite other(child, path, {u"UPDATE sendikalilar SET vergi_muaf = 'E', sadi = 'Ayşe Nur'"_qs});
        // The write has to be held before the click. Otherwise the save could finish first and the
        // two would never meet.
        ASSERT_TRUE(other.holding()) << other.output().toStdString();
        prompts->clear();
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
        EXPECT_GT(other.waits(), 0) << "the save met the other copy's write";
        EXPECT_TRUE(prompts->records().empty()) << prompts->lastText().toStdString();
    }
    EXPECT_EQ(member("sendika_kodu").toString(), u"S2"_qs);
    EXPECT_EQ(member("kesinti_oran").toDouble(), 2.0);
    EXPECT_EQ(member("vergi_muaf").toString(), u"E"_qs);
    EXPECT_EQ(member("sadi").toString(), u"Ayşe Nur"_qs);

    // The boxes return to S1 and rate 1 while the stored row has S2 and rate 2. The other copy
    // writes rate 3, so both sides have moved away from 2 and the save must refuse.
    pickUnion(0);
    {
        test::HeldWrite other(child, path, {u"UPDATE sendikalilar SET kesinti_oran = 3"_qs});
        ASSERT_TRUE(other.holding()) << other.output().toStdString();
        prompts->clear();
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
        // The person is named as in his own record, although the member row's sadi is now "Ayşe
        // Nur".
        EXPECT_EQ(prompts->lastText(), changedMeanwhileRowsMessage({changedMeanwhileRowLine(u"P001 Ayşe Kaya"_qs, {u"Kesinti Oran"_qs})}));
    }
    EXPECT_EQ(member("kesinti_oran").toDouble(), 3.0);
    EXPECT_EQ(member("sendika_kodu").toString(), u"S2"_qs) << "nothing of the refused save is written";

    {
        test::HeldWrite other(child, path, {u"DELETE FROM sendikalilar"_qs, u"DELETE FROM pers"_qs}, true);
        // This time the deletion is already committed before the click, so the save has nothing to
        // wait for and finds the person gone.
        ASSERT_TRUE(other.committed()) << other.output().toStdString();
    }
    prompts->clear();
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(prompts->lastText(), personDeletedMeanwhileMessage(u"P001 Ayşe Kaya"_qs));
    // The refused save must not insert the member again from the values still in the boxes.
    EXPECT_EQ(scalar(db, u"SELECT COUNT(*) FROM sendikalilar"_qs).toInt(), 0);
}

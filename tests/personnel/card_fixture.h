/*
 * Builds the real personnel card for each test, on a company database and a separate temporary
 * profession database, and lets the test act as a user at the keyboard. SetUp makes the schema
 * first, then the list and profession windows, then the card attached to both, shown and prepared.
 * Tests then find widgets by object name and drive them with type and choose, which raise the
 * signals a user's input would raise.
 */
#pragma once
#include "personnel_fixture.h"
#include "test_support.h"

#include "common/session.h"
#include "personnel/TmeslekanaF.h"
#include "personnel/Tozluk.h"
#include "personnel/TozlukraporF.h"
#include "personnel/definitions_schema.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

namespace velmora::test {

// The real personnel card on a company file, with the list and profession windows it works with.
struct Card : PersonnelFixture {
    // Declared before the database opened inside it, so the directory is removed after that
    // connection is gone.
    QTemporaryDir meslekDir;
    std::unique_ptr<ScopedDatabase> meslek;
    std::unique_ptr<TozlukraporF> lists;
    std::unique_ptr<TmeslekanaF> professions;
    std::unique_ptr<Tozluk> card;
    void SetUp() override
    {
        PersonnelFixture::SetUp();
        registerPersonnelDefinitionTables();
        ensureSchema(db, DbKind::Company);
        meslek = std::make_unique<ScopedDatabase>(meslekDir.filePath(u"MeslekAna.db"_qs), DbKind::Meslek,
                                                  OpenMode::CreateIfMissing);
        exec(meslek->db(), u"INSERT INTO meslekler (meslek_kodu, meslek_adi) VALUES ('7212.05', 'Kaynak Ustası'), "
                           "('2411.01', 'Muhasebeci')"_qs);
        lists = std::make_unique<TozlukraporF>(db);
        professions = std::make_unique<TmeslekanaF>(meslek->db());
        card = std::make_unique<Tozluk>(db);
        card->attach(lists.get(), professions.get());
        card->setParamsLoader(loader());
        card->resize(1400, 900);
        card->show();
        card->prepare();
    }
    void TearDown() override
    {
        // The card holds plain pointers to the list and profession windows, so it goes while they
        // still exist, and before the session it works with is reset.
        card.reset();
        session().resetForTests();
    }
    PersonnelList& list() { return lists->list(); }
    QString listed(int row, const char* field) { return list().record(row).value(QString::fromLatin1(field)).toString(); }
    template <class W> W* child(const char* name)
    {
        W* w = card->findChild<W*>(QString::fromLatin1(name));
        // A missing widget fails the test, but null is still returned, so a caller that
        // dereferences it must have the right name.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void type(const char* name, const QString& text)
    {
        auto* e = child<QLineEdit>(name);
        e->setFocus();
        // clear() does not raise textEdited; the key events do. An empty text therefore empties
        // the box without any edit being reported.
        e->clear();
        // Key by key, as typed; Turkish letters have no key code of their own.
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &press);
            QApplication::sendEvent(e, &release);
        }
    }
    void choose(const char* name, const QString& value)
    {
        auto* c = child<QComboBox>(name);
        // Matches the item's data, not its shown text. Setting the index from code does not raise
        // activated, so the signal is sent by hand.
        c->setCurrentIndex(c->findData(value));
        emit c->activated(c->currentIndex());
    }
};

} // namespace velmora::test

// Every place of the assembled program where a user types an amount, a rate, a multiplier or
// hours reads it by the one rule: a text that is not a well-formed Turkish amount is refused with
// the one message, the text stays as typed and nothing is written.
#include "app/program.h"
#include "common/amount_edit.h"
#include "common/amount_text.h"
#include "common/checked_entry.h"
#include "common/connections.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "payroll/bordro_window_parts.h"
#include "reporting/report.h"
#include "shell/hooks.h"
#include "shell/relabel.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include <QAbstractItemView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QApplication>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

const char* const kBad[] = {"35000.50", "otuz bin", "12a", "1e5", "1,2,3", "yüz lira", "12-5", "1.23,4", "--5", ","};
struct Good {
    const char* text;
    std::int64_t kurus;
};
const Good kGood[] = {{"35.000,50", 3500050}, {"35000,50", 3500050}, {"12", 1200}, {"1.234.567,8", 123456780},
                      {"-5", -500}, {" 7,5 ", 750}, {",50", 50}, {"", 0}};

// The message said for `text`, whatever the caption of the entry: the one message of a text that
// is no amount, or the one of a figure the box does not take (below 0, decimals, too large).
// (A box of a window that saves nothing refuses without "Kayıt yapılmadı.".)
bool saysRefused(const QString& saidOf, const QString& text)
{
    const auto bare = [](const QString& m) {
        const QString ending = QString::fromUtf8(kNothingSavedEnding);
        return m.endsWith(ending) ? m.left(m.size() - ending.size()) : m;
    };
    const QString said = bare(saidOf);
    const QString tail = bare(moneyTextMessage(QString(), text)).section(QStringLiteral(" alanına "), 1);
    const QString countTail = bare(countTextMessage(QString(), text)).section(QStringLiteral(" alanına "), 1);
    const QString beyond = amountRuleMessage(QString(), text, unsignedRule()).section(QStringLiteral(" alanına "), 1).section(u':', 0, 0);
    return said.startsWith(u'"') && (said.endsWith(tail) || said.endsWith(countTail) || (isMoneyText(text) && said.contains(beyond)));
}

// Every text of both tables, and digits of another script, as keys typed one by one.
QStringList typedTexts()
{
    QStringList out{QString::fromUtf8("\u0661\u0662\u0663"), QStringLiteral("99999999999999999999999")};
    for (const char* bad : kBad)
        out << QString::fromUtf8(bad);
    for (const Good& g : kGood)
        out << QString::fromUtf8(g.text);
    return out;
}

// Whether a cell holds exactly the figure an editor showed (blanks around it aside).
bool sameFigure(const QString& stored, const QString& shown)
{
    const auto a = moneyOf(stored), b = moneyOf(shown);
    return a && b && std::llround(*a * 100) == std::llround(*b * 100) && stored.trimmed() == shown.trimmed();
}

// Each character as a key press and release, any script (QTest takes only Latin keys).
void typeKeys(QWidget* target, const QString& text)
{
    for (const QChar ch : text) {
        const int key = ch.unicode() < 128 ? ch.toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

class AmountEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell::RelabelService::resetForTests();
        startAssembledProgram(home.path());
        ASSERT_FALSE(HasFatalFailure());
        shell::WindowRegistry::createAll();
        // The registered windows, the windows they open (made with them) and any other window
        // the program made, each once, named by the window that opens it.
        windows = everyWindowMade();
    }
    // The entries and grids of a window itself, not those of the windows it opens.
    template <class T> static QList<T*> own(QWidget* w)
    {
        QList<T*> out;
        for (T* c : w->findChildren<T*>())
            if (c->window() == w)
                out << c;
        return out;
    }
    void TearDown() override
    {
        takeProgramApart();
        reporting::Report::setTemplateCaptions({});
        shell::RelabelService::resetForTests();
    }
    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
    QList<std::pair<QString, QWidget*>> windows; // by the name start-up gives them
};

TEST_F(AmountEntries, EveryAmountEditRefusesWhatIsNoAmount)
{
    QStringList found;
    for (const auto& [name, w] : std::as_const(windows)) {
        for (QLineEdit* e : own<QLineEdit>(w)) {
            if (!e->property(kAmountEntryProperty).isValid())
                continue;
            const QString caption = e->property(kAmountEntryProperty).toString();
            const QString where = name + u'.' + e->objectName();
            found << where;
            EXPECT_FALSE(caption.isEmpty()) << where.toStdString();
            for (const char* bad : kBad) {
                prompts->clear();
                e->setText(QString::fromUtf8(bad)); // typed or pasted
                const QString text = e->text();      // what the box holds (within its length)
                if (isMoneyText(text))
                    continue;
                emit e->editingFinished();
                // No amount at all: the one message, of a count in a box that takes whole numbers;
                // left, without "Kayıt yapılmadı." (no save was made); the save says it with it
                // (not in a window that saves nothing).
                const QString said = refusalOfBox(e, amountRuleMessage(caption, text, amountRuleOf(e)));
                EXPECT_EQ(prompts->lastText(), leftBoxRefusal(said)) << where.toStdString() << " " << bad;
                EXPECT_EQ(e->text(), text) << where.toStdString() << " " << bad;
                prompts->clear();
                EXPECT_FALSE(amountEntriesReadable({e})) << where.toStdString() << " " << bad;
                EXPECT_EQ(prompts->lastText(), said) << where.toStdString();
            }
            for (const Good& g : kGood) {
                const QString text = QString::fromUtf8(g.text);
                if (e->maxLength() < text.size())
                    continue;
                prompts->clear();
                e->setText(text);
                emit e->editingFinished();
                // A figure the box does not take (a minus where nothing is below 0, decimals in a
                // count, more than its largest figure) is refused with its message and stays.
                if (const AmountRule rule = amountRuleOf(e); !isAmountFor(text, rule)) {
                    EXPECT_EQ(prompts->lastText(),
                              leftBoxRefusal(refusalOfBox(e, amountRuleMessage(caption, text, rule))))
                        << where.toStdString() << " " << g.text;
                    EXPECT_EQ(e->text(), text) << where.toStdString();
                    EXPECT_FALSE(amountEntriesReadable({e})) << where.toStdString() << " " << g.text;
                    continue;
                }
                EXPECT_TRUE(prompts->records().empty()) << where.toStdString() << " " << g.text;
                EXPECT_TRUE(amountEntriesReadable({e})) << where.toStdString() << " " << g.text;
                ASSERT_TRUE(moneyOf(text).has_value()) << g.text;
                EXPECT_EQ(std::llround(*moneyOf(text) * 100), g.kurus) << g.text;
            }
            e->clear();
        }
    }
    // The entries the clerk types amounts into, each found among them.
    for (const char* expected :
         {"carihareketF.borcTutariEdit", "carihareketF.alacakTutariEdit", "avansF.islemTutariEdit", "bireyselF.islemTutariEdit",
          "izinucretF.islemTutariEdit", "aylikpunajF.JvDotNetEdit4", "aylikpunajF.normalEdit", "aylikpunajF.pazarEdit",
          "saatPuantajF.normalEdit", "saatPuantajF.pazarEdit", "saatPuantajF.FazlaEkleEdit", "saatPuantajF.JvDotNetEdit1",
          "saatPuantajF.JvDotNetEdit2", "MuhtasarF.TIDVEdit", "MuhtasarF.UCRETDVEdit", "MuhtasarF.TAZMINATDVEdit",
          "sendikaF.kesinti_tutari", "sendikaF.kesinti_orani", "puantajmanF.ikramiye", "puantajmanF.gun"})
        EXPECT_TRUE(found.contains(QString::fromLatin1(expected))) << expected << "\n" << found.join(u' ').toStdString();
}

TEST_F(AmountEntries, EveryAmountColumnOfAnEditableGridRefusesWhatIsNoAmount)
{
    QStringList found;
    for (const auto& [name, w] : std::as_const(windows)) {
        for (QAbstractItemView* view : own<QAbstractItemView>(w)) {
            const QVariantList columns = view->property(kAmountColumnsProperty).toList();
            if (columns.isEmpty() || !view->model())
                continue;
            const QAbstractItemModel* source = view->model();
            // A copy of the grid's shape and titles, with a marked cell in its last row.
            QStandardItemModel scratch(std::max(source->rowCount(), 3), source->columnCount());
            for (int c = 0; c < source->columnCount(); ++c) {
                scratch.setHeaderData(c, Qt::Horizontal, source->headerData(c, Qt::Horizontal));
                for (int r = 0; r < std::min(source->rowCount(), 2); ++r)
                    scratch.setData(scratch.index(r, c), source->index(r, c).data());
            }
            for (const QVariant& cv : columns) {
                const int c = cv.toInt();
                const QString where = name + u'.' + view->objectName() + u':' + QString::number(c);
                found << name + u'.' + view->objectName();
                const QModelIndex at = scratch.index(scratch.rowCount() - 1, c);
                QAbstractItemDelegate* delegate = view->itemDelegateForColumn(c) ? view->itemDelegateForColumn(c) : view->itemDelegate();
                for (const char* bad : kBad) {
                    scratch.setData(at, QStringLiteral("stored"));
                    std::unique_ptr<QWidget> editor(delegate->createEditor(view->viewport(), QStyleOptionViewItem(), at));
                    auto* e = qobject_cast<QLineEdit*>(editor.get());
                    ASSERT_TRUE(e) << where.toStdString();
                    e->setText(QString::fromUtf8(bad));
                    prompts->clear();
                    delegate->setModelData(e, &scratch, at);
                    QCoreApplication::processEvents(); // a refusal is told once the commit has returned
                    EXPECT_EQ(scratch.data(at).toString(), QStringLiteral("stored")) << where.toStdString() << " " << bad;
                    EXPECT_TRUE(saysRefused(prompts->lastText(), QString::fromUtf8(bad))) << where.toStdString() << " " << bad;
                }
                for (const Good& g : kGood) {
                    std::unique_ptr<QWidget> editor(delegate->createEditor(view->viewport(), QStyleOptionViewItem(), at));
                    auto* e = qobject_cast<QLineEdit*>(editor.get());
                    ASSERT_TRUE(e) << where.toStdString();
                    scratch.setData(at, QStringLiteral("stored"));
                    e->setText(QString::fromUtf8(g.text));
                    prompts->clear();
                    delegate->setModelData(e, &scratch, at);
                    QCoreApplication::processEvents(); // a refusal is told once the commit has returned
                    // A column of figures never below 0 or never above a day's hours refuses one as no
                    // figure of its own.
                    if (scratch.data(at).toString() == QLatin1String("stored")) {
                        EXPECT_TRUE(saysRefused(prompts->lastText(), QString::fromUtf8(g.text))) << where.toStdString() << " " << g.text;
                        continue;
                    }
                    EXPECT_TRUE(prompts->records().empty()) << where.toStdString() << " " << g.text;
                    EXPECT_TRUE(sameFigure(scratch.data(at).toString(), QString::fromUtf8(g.text))) << where.toStdString() << " " << g.text;
                }
                // Typed key by key through the cell editor's own key rule: what is written is
                // exactly what the editor shows, or the cell keeps its value after the message.
                for (const QString& typed : typedTexts()) {
                    std::unique_ptr<QWidget> editor(delegate->createEditor(view->viewport(), QStyleOptionViewItem(), at));
                    auto* e = qobject_cast<QLineEdit*>(editor.get());
                    ASSERT_TRUE(e) << where.toStdString();
                    scratch.setData(at, QStringLiteral("stored"));
                    typeKeys(e, typed);
                    const QString shown = e->text();
                    prompts->clear();
                    delegate->setModelData(e, &scratch, at);
                    QCoreApplication::processEvents(); // a refusal is told once the commit has returned
                    const QString stored = scratch.data(at).toString();
                    if (stored == QLatin1String("stored")) {
                        EXPECT_TRUE(saysRefused(prompts->lastText(), shown)) << where.toStdString() << " typed " << typed.toStdString();
                    } else {
                        EXPECT_TRUE(sameFigure(stored, shown)) << where.toStdString() << " typed " << typed.toStdString();
                    }
                }
            }
        }
    }
    for (const char* expected : {"caritumuF.hizligir", "MuhtasarF.odemelerGrid", "MuhtasarF.vergiyetabiGrid", "saatPuantajF.StringGrid1"})
        EXPECT_TRUE(found.contains(QString::fromLatin1(expected))) << expected << "\n" << found.join(u' ').toStdString();
}


// Keys typed one by one go through each entry's own key rule (an amount edit drops the keys it
// does not take and groups the digits): whatever it then shows is either refused with the one
// message, the text staying, or read as exactly the figure shown.
TEST_F(AmountEntries, EveryAmountEditReadsWhatItShowsAfterKeysTypedOneByOne)
{
    int entries = 0;
    for (const auto& [name, w] : std::as_const(windows)) {
        for (QLineEdit* e : own<QLineEdit>(w)) {
            if (!e->property(kAmountEntryProperty).isValid() || e->isReadOnly())
                continue;
            ++entries;
            const QString caption = e->property(kAmountEntryProperty).toString();
            const QString where = name + u'.' + e->objectName();
            for (const QString& typed : typedTexts()) {
                e->clear();
                typeKeys(e, typed);
                const QString shown = e->text();
                prompts->clear();
                emit e->editingFinished();
                if (!isAmountFor(shown, amountRuleOf(e))) {
                    EXPECT_EQ(prompts->lastText(),
                              leftBoxRefusal(refusalOfBox(e, amountRuleMessage(caption, shown, amountRuleOf(e)))))
                        << where.toStdString() << " typed " << typed.toStdString();
                    EXPECT_FALSE(amountEntriesReadable({e})) << where.toStdString();
                    continue;
                }
                EXPECT_TRUE(prompts->records().empty()) << where.toStdString() << " typed " << typed.toStdString();
                if (auto* amount = qobject_cast<AmountEdit*>(e)) {
                    EXPECT_EQ(std::llround(amount->amount() * 100), std::llround(moneyOf(amount->text()).value_or(0) * 100))
                        << where.toStdString() << " typed " << typed.toStdString();
                }
            }
            e->clear();
        }
    }
    EXPECT_GT(entries, 20);
}

} // namespace
} // namespace velmora::test

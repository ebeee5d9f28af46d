// Every place of the assembled program where a user types an amount, a rate, a multiplier or
// hours reads it by the one rule: a text that is not a well-formed Turkish amount is refused with
// the one message, the text stays as typed and nothing is written.
#include "app/program.h"
#include "common/amount_text.h"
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
#include <QTemporaryDir>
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

// The message said for `text`, whatever the caption of the entry.
bool saysRefused(const QString& said, const QString& text)
{
    const QString tail = moneyTextMessage(QString(), text).section(QStringLiteral(" alanına "), 1);
    return said.startsWith(u'"') && said.endsWith(tail);
}

class AmountEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("VELMORA_HOME", home.path().toLocal8Bit());
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        ASSERT_TRUE(Paths::ensureDataFolders());
        shell::RelabelService::resetForTests();
        assembleProgram();
        shell::WindowRegistry::createAll();
        for (const QString& name : shell::WindowRegistry::created())
            if (QWidget* w = shell::WindowRegistry::find(name))
                windows << std::make_pair(name, w);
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
        for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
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
                EXPECT_EQ(prompts->lastText(), moneyTextMessage(caption, text)) << where.toStdString() << " " << bad;
                EXPECT_EQ(e->text(), text) << where.toStdString() << " " << bad;
                prompts->clear();
                EXPECT_FALSE(amountEntriesReadable({e})) << where.toStdString() << " " << bad;
                EXPECT_EQ(prompts->lastText(), moneyTextMessage(caption, text)) << where.toStdString();
            }
            for (const Good& g : kGood) {
                const QString text = QString::fromUtf8(g.text);
                if (e->maxLength() < text.size())
                    continue;
                prompts->clear();
                e->setText(text);
                emit e->editingFinished();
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
          "saatPuantajF.JvDotNetEdit2", "MuhtasarF.TIDVEdit", "MuhtasarF.UCRETDVEdit", "MuhtasarF.TAZMINATDVEdit"})
        EXPECT_TRUE(found.contains(QString::fromLatin1(expected))) << expected << "\n" << found.join(u' ').toStdString();
}

TEST_F(AmountEntries, EveryAmountColumnOfAnEditableGridRefusesWhatIsNoAmount)
{
    QStringList found;
    for (const auto& [name, w] : std::as_const(windows)) {
        for (QAbstractItemView* view : w->findChildren<QAbstractItemView*>()) {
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
                    EXPECT_EQ(scratch.data(at).toString(), QStringLiteral("stored")) << where.toStdString() << " " << bad;
                    EXPECT_TRUE(saysRefused(prompts->lastText(), QString::fromUtf8(bad))) << where.toStdString() << " " << bad;
                }
                for (const Good& g : kGood) {
                    std::unique_ptr<QWidget> editor(delegate->createEditor(view->viewport(), QStyleOptionViewItem(), at));
                    auto* e = qobject_cast<QLineEdit*>(editor.get());
                    ASSERT_TRUE(e) << where.toStdString();
                    e->setText(QString::fromUtf8(g.text));
                    prompts->clear();
                    delegate->setModelData(e, &scratch, at);
                    EXPECT_TRUE(prompts->records().empty()) << where.toStdString() << " " << g.text;
                    EXPECT_EQ(scratch.data(at).toString(), QString::fromUtf8(g.text)) << where.toStdString() << " " << g.text;
                }
            }
        }
    }
    for (const char* expected : {"caritumuF.hizligir", "MuhtasarF.odemelerGrid", "MuhtasarF.vergiyetabiGrid"})
        EXPECT_TRUE(found.contains(QString::fromLatin1(expected))) << expected << "\n" << found.join(u' ').toStdString();
}

} // namespace
} // namespace velmora::test

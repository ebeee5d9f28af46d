// Every box of every window of the assembled program is named in messages by a caption the clerk
// sees beside it, never by its object name ("AraEdit", "Edit3", "JvDotNetEdit2").
#include "common/date_box.h"
#include "common/pasted_text.h"
#include "shell/windows.h"

#include "assembled_program.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class BoxCaptions : public ProgramWalk {
protected:
    void SetUp() override
    {
        startOnFullCompany();
        ASSERT_FALSE(HasFatalFailure());
    }
};

TEST_F(BoxCaptions, NoBoxIsNamedByItsObjectName)
{
    QStringList faults;
    int boxes = 0;
    for (const QString& name : shell::WindowRegistry::registered()) {
        QWidget* w = shell::WindowRegistry::prepared(name);
        if (!w)
            continue;
        for (QWidget* box : w->findChildren<QWidget*>()) {
            // A box a clerk types into: a line of its own, an editable list, a number or a date box;
            // a grid's cell editors are named by their column.
            QWidget* named = box;
            if (auto* line = qobject_cast<QLineEdit*>(box)) {
                if (qobject_cast<QComboBox*>(line->parentWidget())
                    || qobject_cast<QAbstractSpinBox*>(line->parentWidget()))
                    continue;
            } else if (auto* combo = qobject_cast<QComboBox*>(box);
                       !(combo && combo->isEditable()) && !qobject_cast<QAbstractSpinBox*>(box)) {
                continue;
            }
            bool inGrid = false;
            for (QWidget* p = box->parentWidget(); p; p = p->parentWidget())
                inGrid = inGrid || qobject_cast<QAbstractItemView*>(p);
            const auto* line = qobject_cast<QLineEdit*>(box);
            if (inGrid || box->objectName().isEmpty() || box->objectName().startsWith(u"qt_") || !box->isVisibleTo(w)
                || !box->isEnabled() || (line && line->isReadOnly()))
                continue;
            ++boxes;
            QString caption = boxCaption(named);
            if (auto* date = qobject_cast<DateBox*>(box))
                caption = date->caption();
            if (caption.isEmpty() || caption == box->objectName())
                faults << QStringLiteral("%1.%2: \"%3\"").arg(name, box->objectName(), caption);
        }
    }
    EXPECT_GT(boxes, 100);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " boxes named by their object name:\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
}

} // namespace
} // namespace velmora::test

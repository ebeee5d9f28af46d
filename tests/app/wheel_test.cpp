// The mouse wheel over a box of any window of the assembled program changes nothing unless the
// box has the focus: scrolling a card never turns "Emekli mi?" from H to E.
#include "common/program_look.h"
#include "common/prompter.h"
#include "reporting/report.h"
#include "shell/relabel.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// What a box shows, so a change by the wheel is seen whatever kind of box it is.
QString shown(QWidget* box)
{
    if (auto* c = qobject_cast<QComboBox*>(box))
        return QString::number(c->currentIndex()) + u'|' + c->currentText();
    if (auto* e = box->findChild<QLineEdit*>())
        return e->text();
    return {};
}

void turnWheel(QWidget* box, int notches)
{
    const QPointF at(box->width() / 2.0, box->height() / 2.0);
    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
}

TEST(Wheel, NoBoxOfAWindowTurnsWithoutTheFocus)
{
    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
    shell::RelabelService::resetForTests();
    installWheelGuard(*qApp);
    startAssembledProgram(home.path());
    ASSERT_FALSE(HasFatalFailure());
    shell::WindowRegistry::createAll();
    int walked = 0;
    for (const auto& [name, window] : everyWindowMade()) {
        QList<QWidget*> boxes;
        for (QComboBox* c : window->findChildren<QComboBox*>())
            if (c->count() > 1)
                boxes << c;
        for (QAbstractSpinBox* s : window->findChildren<QAbstractSpinBox*>())
            boxes << s;
        window->show();
        QApplication::setActiveWindow(window);
        for (QWidget* box : std::as_const(boxes)) {
            if (!box->isEnabled())
                continue;
            const QString where = name + u'.' + box->objectName();
            window->setFocus();
            ASSERT_FALSE(box->hasFocus()) << where.toStdString();
            const QString before = shown(box);
            try {
                turnWheel(box, 1);
                turnWheel(box, -1);
                turnWheel(box, -1);
            } catch (const std::exception& e) {
                ADD_FAILURE() << where.toStdString() << " acted on the wheel without the focus: " << e.what();
            }
            EXPECT_EQ(shown(box), before) << where.toStdString() << " changed by the wheel without the focus";
            ++walked;
        }
        window->hide();
    }
    EXPECT_GT(walked, 100) << walked;
    takeProgramApart();
    reporting::Report::setTemplateCaptions({});
    shell::RelabelService::resetForTests();
}

} // namespace
} // namespace velmora::test

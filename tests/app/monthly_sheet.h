#pragma once
// The working month's sheet opened as a clerk opens it: from its task bar item, every question of
// the opening answered Yes, shown at 1366x768 and made the active window.
#include "attendance/TaylikpunajF.h"
#include "attendance/sheet_grid.h"
#include "common/prompter.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include "grid_clicks.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {

// The sheet, or null (with the test failed) when it did not open. The questions answered are
// cleared once it is open.
inline attendance::TaylikpunajF* openMonthlySheet(ScriptedPrompter& prompts)
{
    prompts.clear();
    for (int k = 0; k < 10; ++k)
        prompts.queueAnswer(Answer::Yes);
    if (const int opened = shell::Hooks::run(shell::hook::AttendanceSheet); opened != 1) {
        ADD_FAILURE() << "the sheet's task bar item ran " << opened << " times";
        return nullptr;
    }
    auto* sheet = shell::WindowRegistry::getExisting<attendance::TaylikpunajF>(QStringLiteral("aylikpunajF"));
    if (!sheet) {
        ADD_FAILURE() << "no sheet window";
        return nullptr;
    }
    sheet->showNormal();
    sheet->resize(1366, 768);
    makeActive(sheet);
    prompts.clear();
    return sheet;
}

// A "Veri Al" item chosen in the sheet's list by the arrow keys: Home, then Down until the item
// starting with `typed` shows. False (with the test failed) when the list holds none.
inline bool chooseSheetSource(attendance::TaylikpunajF* sheet, const char* typed)
{
    auto* sources = sheet->findChild<QComboBox*>(QStringLiteral("yazayar"));
    if (!sources) {
        ADD_FAILURE() << "no list of sources";
        return false;
    }
    makeActive(sources);
    sources->setFocus();
    QTest::keyClick(sources, Qt::Key_Home);
    for (int k = 0; k < sources->count() && !sources->currentText().startsWith(QString::fromUtf8(typed)); ++k)
        QTest::keyClick(sources, Qt::Key_Down);
    const bool found = sources->currentText().startsWith(QString::fromUtf8(typed));
    EXPECT_TRUE(found) << typed << ": " << sources->currentText().toStdString();
    return found;
}

// Keys typed into the cell of the person's row, clicked first, and Enter.
inline void typeIntoSheetRow(attendance::TaylikpunajF* sheet, const char* pkod, int column, const char* keys)
{
    makeActive(sheet);
    const int row = sheet->grid().findRow(QString::fromLatin1(pkod));
    ASSERT_GE(row, 0) << pkod;
    clickCell(sheet->view(), row, column);
    QTest::keyClicks(sheet->view(), QString::fromLatin1(keys));
    QTest::keyClick(sheet->view(), Qt::Key_Return);
}

// The window's button of that name pressed by a click, its window made active first.
inline void pressNamedButton(QWidget* window, const char* button)
{
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_TRUE(b) << button;
    makeActive(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Keys typed over the whole text of a box of the correction window (its tab brought up, the box
// clicked, Ctrl+A), as a clerk types them; the box is not left.
inline void typeIntoCorrectionBox(QWidget* window, const char* field, const char* keys)
{
    auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(field));
    ASSERT_TRUE(box) << field;
    makeActive(box);
    for (QWidget* p = box; p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(p);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::fromLatin1(keys));
}

} // namespace velmora::test

#pragma once
#include "common/date_box.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QString>

namespace velmora {

// A push button carrying its component name as objectName, so tests and relabelling find it.
inline QPushButton* namedButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// An edit carrying its component name; read-only when it only shows.
inline QLineEdit* namedEdit(const char* name, QWidget* parent, bool readOnly = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}

// A frameless area that scrolls `content` when the screen is smaller than it needs; the
// content keeps its own size otherwise.
inline QScrollArea* scrollingArea(QWidget* content, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus); // Tab and Enter pass from the last box to the next control
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

// A check box with its caption, component name and starting state.
inline QCheckBox* namedCheck(const char* caption, const char* name, bool on, QWidget* parent)
{
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(on);
    return c;
}

} // namespace velmora

#pragma once
#include <QPushButton>
#include <QString>

namespace velmora {

// A push button carrying its component name as objectName, so tests and relabelling find it.
inline QPushButton* namedButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace velmora

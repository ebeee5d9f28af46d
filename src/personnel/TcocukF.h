#pragma once
#include "personnel/children.h"

#include <QHash>
#include <QWidget>

namespace velmora {

// The child dialog `cocukF` of the card's tab "Eş ve Çocuk".
class TcocukF : public QWidget {
    Q_OBJECT
public:
    explicit TcocukF(QWidget* parent = nullptr);
    // "Yeni": the dialog cleared for a new child.
    void startNew();
    void fill(const ChildRow& child);
    ChildRow child() const;
    int recordNumber = 0; // the hidden record number: `aileid` of the child shown

signals:
    void saveRequested();
    void recountRequested();

private:
    QHash<QString, QWidget*> m_edits;
};

} // namespace velmora

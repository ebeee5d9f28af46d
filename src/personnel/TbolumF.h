#pragma once
#include "personnel/definitions_window.h"

namespace velmora {

// The departments window `bolumF`.
class TbolumF : public NameListWindow {
    Q_OBJECT
public:
    explicit TbolumF(QSqlDatabase db, QWidget* parent = nullptr);
};

} // namespace velmora

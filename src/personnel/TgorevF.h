#pragma once
#include "personnel/definitions_window.h"

namespace velmora {

// The duties window `gorevF`.
class TgorevF : public NameListWindow {
    Q_OBJECT
public:
    explicit TgorevF(QSqlDatabase db, QWidget* parent = nullptr);
};

} // namespace velmora

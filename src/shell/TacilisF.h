#pragma once
#include <QWidget>

namespace velmora {

// The splash shown while the windows are created.
class TacilisF : public QWidget {
    Q_OBJECT
public:
    explicit TacilisF(QWidget* parent = nullptr);
};

} // namespace velmora

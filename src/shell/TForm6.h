#pragma once
#include <QWidget>

class QProgressBar;

namespace velmora {

// The progress window of the full update: a heading, the gauge and the version line.
class TForm6 : public QWidget {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);
    QProgressBar* gauge() const { return m_gauge; }
    // Shows the window with the gauge at `position` of `maximum`.
    void step(int position, int maximum = 4);

private:
    QProgressBar* m_gauge;
};

} // namespace velmora

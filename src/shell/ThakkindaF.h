#pragma once
#include <QWidget>

class QLabel;

namespace velmora {

namespace shell { class PanelStatusBar; }

// The about window: the program's title, version and the maker's contact entries; the mail
// and web entries open through the desktop.
class ThakkindaF : public QWidget {
    Q_OBJECT
public:
    explicit ThakkindaF(QWidget* parent = nullptr);
    // The maker's lines written at the first login (maker name, version, telephones).
    void BilgiAyarla();
    shell::PanelStatusBar* statusBar() const { return m_status; }

private:
    QWidget* m_bar;
    shell::PanelStatusBar* m_status;
};

} // namespace velmora

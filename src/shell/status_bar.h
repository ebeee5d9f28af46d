#pragma once
#include <QLabel>
#include <QList>
#include <QStatusBar>

namespace velmora::shell {

// A status bar of three panels numbered from 0 (widths 10, 400 and the rest): panel 1 holds
// the maker line and panel 2 the version line on every window.
class PanelStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit PanelStatusBar(QWidget* parent = nullptr);
    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;
    // The maker and version lines into panels 1 and 2.
    void showProgramLines();

private:
    QList<QLabel*> m_panels;
};

} // namespace velmora::shell

#pragma once
#include <QLabel>
#include <QList>
#include <QStatusBar>
#include <QStringList>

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

// The windows whose status bar shows the maker and version lines from the first login on (the
// main, about, help, login, settings, time-clock and shift windows make their own).
QStringList statusLineWindows();

// A window of the program: a form class "T" + its instance name, not the splash.
bool isProgramWindow(const QWidget* w);

// Gives each of those windows that has no status bar of its own one at its bottom; each
// shows the lines when the status texts are written at the first login of the run. Every
// other window of the program (one made on demand too) gets its bar when first shown, with the
// lines once they were written in the run.
void addStatusBars();

} // namespace velmora::shell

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
bool isFormWindow(const QWidget* w);

// A window just made: one of those windows without a status bar of its own gets one at its
// bottom; every status bar of the window shows the lines, at once when the status texts were
// written at the first login of the run, otherwise then. Every other window of the program (one
// opened by another window too) gets its bar when first shown, with the lines once written.
void addStatusBar(const QString& instance, QWidget* w);

} // namespace velmora::shell

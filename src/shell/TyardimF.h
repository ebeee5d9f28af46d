#pragma once
#include <QWidget>

class QComboBox;
class QTextBrowser;

namespace velmora {

namespace shell { class PanelStatusBar; }

// The help window: one help text at a time, the topic picked from a list or loaded by the
// help button of another window.
class TyardimF : public QWidget {
    Q_OBJECT
public:
    explicit TyardimF(QWidget* parent = nullptr);

    // Loads a help file into the box when it exists; otherwise the box keeps its text.
    // The topic list is not moved. True when loaded.
    bool loadHelp(const QString& file);
    // A help button: show the window, then load the file.
    void showHelp(const QString& file);
    QString text() const;

    shell::PanelStatusBar* statusBar() const { return m_status; }

private:
    void ComboBox1Change(int index);
    QComboBox* m_topics;
    QTextBrowser* m_text;
    shell::PanelStatusBar* m_status;
};

// The help window of the run, for the help buttons of every window.
TyardimF* yardimF();
// Shows the help window with the file loaded (does nothing before the window exists).
void showHelpFile(const QString& file);

} // namespace velmora

#include "shell/status_bar.h"

#include "shell/shell_settings.h"

namespace velmora::shell {

PanelStatusBar::PanelStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    const int widths[] = {10, 400, 50};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        l->setMinimumWidth(widths[i]);
        addWidget(l, i == 2 ? 1 : 0);
        m_panels << l;
    }
}

void PanelStatusBar::setPanelText(int panel, const QString& text)
{
    if (panel >= 0 && panel < m_panels.size())
        m_panels[panel]->setText(text);
}

QString PanelStatusBar::panelText(int panel) const
{
    return panel >= 0 && panel < m_panels.size() ? m_panels[panel]->text() : QString();
}

void PanelStatusBar::showProgramLines()
{
    setPanelText(1, MakerInfo::load().makerLine());
    setPanelText(2, kVersionLine);
}

} // namespace velmora::shell

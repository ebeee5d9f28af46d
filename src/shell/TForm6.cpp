/*
 * Shows how far the update has come while the caller's work keeps the GUI thread busy. The
 * constructor only builds the window; the first step() call brings it up.
 */
#include "shell/TForm6.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace velmora {

TForm6::TForm6(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Velmora - Güncelleme İşlemleri"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Tenbul PERSONEL BORDRO  GÜNCELLEME İŞLEMLERİ"), this);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setRange(0, 4);
    layout->addWidget(m_gauge);
    auto* status = new QLabel(QStringLiteral(" Version: 8.2 Güncelleme: 10"), this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(status);
    resize(420, 120);
}

void TForm6::step(int position, int maximum)
{
    // The maximum goes first because the gauge ignores a value outside its range: with 4 still
    // set, a step to 5 of 10 would not show.
    m_gauge->setMaximum(maximum);
    m_gauge->setValue(position);
    if (!isVisible())
        show();
    // Lets the window repaint between steps, while clicks and keys wait, so the user cannot start
    // something in the middle of the update.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace velmora

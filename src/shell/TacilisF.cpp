/*
 * Builds the start-up screen once, in its constructor: a frameless window of fixed size with the
 * program name, the maker's details and a waiting line. It has no timer or close logic, so whoever
 * shows it must also take it down.
 */
#include "shell/TacilisF.h"

#include "shell/shell_settings.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

TacilisF::TacilisF(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    // The style sheet below selects the window by this name, so the two must change together.
    setObjectName(QStringLiteral("acilisF"));
    setFixedSize(796, 402);
    setStyleSheet(QStringLiteral("#acilisF { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #2f5fb3, stop:1 #0f2a5c); }"
                                 "QLabel { color: white; }"));
    const shell::MakerInfo maker = shell::MakerInfo::load();
    auto* layout = new QVBoxLayout(this);
    // Leaves 796 - 80 = 716 by 402 - 70 = 332 pixels for the labels.
    layout->setContentsMargins(40, 40, 40, 30);
    auto* logo = new QLabel(QStringLiteral("Velmora"), this);
    logo->setObjectName(QStringLiteral("Logo"));
    // Sets only the font, so the white colour still comes from the window's sheet.
    logo->setStyleSheet(QStringLiteral("font-size: 54px; font-weight: bold;"));
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    auto* title = new QLabel(shell::kProgramTitle, this);
    title->setStyleSheet(QStringLiteral("font-size: 20px;"));
    layout->addWidget(title, 0, Qt::AlignHCenter);
    // Takes up the spare height, which keeps the maker's lines and the waiting line at the bottom.
    layout->addStretch(1);
    layout->addWidget(new QLabel(QStringLiteral("%1 %2").arg(maker.name, maker.years), this), 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(maker.phoneLine() + QStringLiteral("   ") + maker.web + QStringLiteral("   ") + maker.mail, this),
                      0, Qt::AlignHCenter);
    auto* wait = new QLabel(QStringLiteral("Bekleyin Program Açılıyor....."), this);
    wait->setObjectName(QStringLiteral("Bekleyin"));
    wait->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    layout->addWidget(wait, 0, Qt::AlignHCenter);
}

} // namespace velmora

#pragma once
#include <QString>

namespace velmora::shell {

// The program's own version lines.
inline const QString kVersionLine = QStringLiteral(" Version: 8.2 Güncelleme: 10");
inline const QString kAboutVersion = QStringLiteral("                     Ver. 8.2");
inline const QString kProgramTitle = QStringLiteral("Velmora Personel ve Bordro Programı");

// The maker's details shown in the status bars, the contact area, the splash and the about
// window. They are installation settings, read from section [Yapimci] of Velmora.ini in the
// data root; a missing key keeps its default.
struct MakerInfo {
    QString name = QStringLiteral("Velmora Yazılım");
    QString years = QStringLiteral("2009-2026");
    QString phone = QStringLiteral("0 (212) 000 00 00");
    QString mobile = QStringLiteral("0 (500) 000 00 00");
    QString web = QStringLiteral("https://www.velmora.com.tr");
    QString web2 = QStringLiteral("https://destek.velmora.com.tr");
    QString mail = QStringLiteral("destek@velmora.com.tr");
    // The public employment agency's online branch ("İşkur İşgücü Çizelgesi Web").
    QString iskurWeb = QStringLiteral("https://esube.iskur.gov.tr");

    // Three blanks, the maker's name with the product's years, and the telephone.
    QString makerLine() const;
    QString phoneLine() const;   // office and mobile telephones

    static MakerInfo load();
};

// The settings file of the maker's details.
QString makerSettingsPath();

} // namespace velmora::shell

#pragma once
#include "common/ini_file.h"
#include "shell/settings_file.h"

#include <QHash>

#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace velmora {

namespace shell { class PanelStatusBar; }

// The windows whose labels show the allowance and item names the settings keep, found by name.
inline QStringList relabelledWindows()
{
    return {QStringLiteral("genelbilf"), QStringLiteral("ozluk"), QStringLiteral("aktarF"), QStringLiteral("BordroFor")};
}

// The working settings window: how the payroll month is delimited, the municipal allowance
// names, and the user's names for the extra-wage, work-risk and garnishment items. It keeps
// `gbayar.apr` and drives the caption relabelling service.
class TayarlarF : public QWidget {
    Q_OBJECT
public:
    explicit TayarlarF(QWidget* parent = nullptr);

    // The settings as the controls show them.
    shell::WorkingSettings settings() const;
    // Puts settings into the controls (the radio group's own effects first, then the day).
    void showSettings(const shell::WorkingSettings& s);

    void yazayarClick(int item);  // the radio group
    bool JvXPButton1Click();      // "Ayarları Sakla": true when the file was written
    // A box holding a text it refuses, or settings other than the file's.
    bool hasUnsavedChanges() const;
    // "Kapat", the title bar's close and the program's close: asks about unsaved settings
    // (Evet saves them, Hayır takes up the file's); false when the window stays.
    bool mayClose();
    void ekyardimBoxClick();      // the municipal box
    void UygulaClick();           // any of the three "Uygula" boxes

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void remember(); // the program follows the controls at once
    // The settings as stored now shown, and followed by the program.
    void takeUpStored();
    // The captions the settings rename follow them (the municipal names too with `headers`).
    void showLabels(const shell::WorkingSettings& s, bool headers);

    QGroupBox* m_yazayar;
    QButtonGroup* m_options;
    QCheckBox* m_gunBox;
    QLineEdit* m_gunEdit;
    QCheckBox* m_ekyardim;
    QLineEdit* m_ilaveEdit;
    QCheckBox* m_ilaveCheck;
    QLineEdit* m_isriskiEdit;
    QCheckBox* m_isriskiCheck;
    QLineEdit* m_nafakaEdit;
    QCheckBox* m_nafakaCheck;
    shell::PanelStatusBar* m_status;
    // The file as the window last read or saved it, and its settings: a save writes only what
    // the user changed since, so another instance's settings stay.
    IniFile m_file;
    shell::WorkingSettings m_loaded;
    QHash<QString, QString> m_captions; // gbayar.apr key -> the caption the window shows
};

} // namespace velmora

#pragma once
#include "shell/backup.h"

#include <QGroupBox>
#include <functional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QMenu;

namespace velmora::shell {

// What "Son Yedekleme Tarihi" shows while no backup of all companies was taken.
inline const QString kNoAllBackupText = QStringLiteral("Tüm firmaların yedeği alınmadı");

// The lower panel of the company list, "OTOMATİK YEDEK ALMA AYARLARI": the automatic backup
// settings, the date of the last periodic backup, the folder chooser and the backup and
// restore buttons.
class BackupPanel : public QGroupBox {
    Q_OBJECT
public:
    // `selectedCode` gives the company of the list's current row.
    explicit BackupPanel(std::function<QString()> selectedCode, QWidget* parent = nullptr);

    // The settings as the panel shows them (what the close of the program uses).
    backup::Settings shown() const;
    // Shows the stored settings again (window creation, after a periodic backup).
    void load();

    // The buttons.
    void backupCompany();      // "Tek Firma Yedek Al"
    void backupAll();          // "Tüm Firmaları Yedek Al"
    void restoreCompany();     // "Tek Firma Yedekten Geri Yükle"
    void restoreAll();         // "Tüm Firmaları Yedekten Geri Yükle"
    void restoreDaily();       // "Otomatik Yedeklemeden Geri Yükle"
    void chooseAutoFolder();   // "Otomatik Yedek Adresini Bul"
    bool saveSettings();       // "Oto.Yed.Ayarlarını Sakla": true when the file was written

    // A box holding a text it refuses, or a setting typed or chosen other than the file's (the
    // daily box is stored as it is left).
    bool hasUnsavedChanges() const;
    // The window's close: asks about the panel's unsaved settings (Evet saves them, Hayır shows
    // the file's again); false when the window stays.
    bool mayClose();

    // The company list stored its "Pasif Firmaları Göster" box itself.
    void showPassiveStored(bool show) { m_loaded.showPassive = show; }

    // Adds the backup and restore items to the company list's popup menu.
    void addMenuItems(QMenu* menu);

private:
    // The caption the panel shows for a key of `Yedekler.dan`.
    QString caption(const QString& key) const;

    std::function<QString()> m_selected;
    QLineEdit* m_folder;    // Edit1
    QLineEdit* m_days;      // yedekgunEdit
    QCheckBox* m_periodic;  // CheckBox1
    QCheckBox* m_daily;     // OtomatikGunlukCheck
    QDateEdit* m_last;      // DateTimePicker1
    // `Yedekler.dan` as the panel last read or saved it, and its settings: a save writes only
    // what the user changed since, so another instance's settings stay.
    IniFile m_file;
    backup::Settings m_loaded;
};

// Shutdown: the periodic backup when due, then the daily rotation (the close hook).
void registerBackups();

} // namespace velmora::shell

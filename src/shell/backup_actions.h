#pragma once
#include "shell/backup.h"

#include <QDate>
#include <QString>
#include <functional>

class QWidget;

namespace velmora::shell::backup {

// A file or folder dialog the backups show; tests answer it through setFileChooser.
struct FileChoice {
    enum Kind { Save, Open, Folder };
    Kind kind = Open;
    QString folder;       // where the dialog starts
    QString proposedName; // Save only
    QString filter;       // "Yedek (*.zip)"
    QString suffix;       // "zip"
};
// The chosen path (a folder for Folder); empty when cancelled.
using FileChooser = std::function<QString(const FileChoice&)>;
void setFileChooser(FileChooser chooser); // empty: the real dialogs
QString chooseFile(const FileChoice& choice, QWidget* parent = nullptr);

// Today, for the names and the automatic backups; tests set another day.
QDate today();
void setTodayForTests(const QDate& day); // invalid: the real date

// The backup and restore actions of the company list and the main window, with their
// dialogs, questions and messages (all through the prompter). Each returns whether it wrote
// (or restored) anything.
class Actions {
public:
    // "Tek Firma Yedek Al": the company of the given code.
    static bool backupCompany(const QString& code, QWidget* parent = nullptr);
    // "Tüm Firmaları Yedek Al".
    static bool backupAll(QWidget* parent = nullptr);
    // "Tek Firma Yedekten Geri Yükle".
    static bool restoreCompany(QWidget* parent = nullptr);
    // "Tüm Firmaları Yedekten Geri Yükle".
    static bool restoreAll(QWidget* parent = nullptr);
    // "Otomatik Yedeklemeden Geri Yükle".
    static bool restoreDaily(QWidget* parent = nullptr);
    // Close of the program, every connection released: the periodic backup when due, then the
    // daily rotation. `s` holds the panel's settings as shown.
    static void atClose(const Settings& s);

private:
    static bool finishRestore(const RestoreOutcome& r);
    static bool mayRestoreFrom(const QString& file, bool withGen);
};

// The starting folder of a dialog: the remembered one, or `Yedek/` when it is shorter than two characters.
QString startFolder(const QString& remembered);

} // namespace velmora::shell::backup

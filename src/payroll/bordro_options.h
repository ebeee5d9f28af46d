#pragma once
#include <QString>
#include <functional>

namespace velmora {
class IniFile;
}

namespace velmora::payroll {

// The payroll window's options as `Bordro.ini` keeps them (section "aykesir"): three chosen
// items and twelve boxes, the boxes as "TRUE"/"FALSE". The file lives in the data root, since
// the program folder is never written.
struct BordroOptions {
    int yazayar = 0;        // "yazayar_ItemIndex"
    int yazayar2 = 0;       // "yazayar2_ItemIndex"
    int bankRadio = 0;      // "JvRadioGroup1_ItemIndex"
    bool checkBox3 = false; // "CheckBox3_Checked": "Bordroyu Düzenleyen ve Onaylayanı Yazdır"
    bool ilaveucret = false;
    bool isriski = false;
    bool checkBox4 = false; // "Bütün Satırı Göster"
    bool checkBox5 = false; // "Yasal Kesintileri Gösterme"
    bool checkBox6 = true;  // "Ek Yardımları Gösterme"
    bool checkBox7 = true;  // "Adı/Soyadı/Giriş Kilitle"
    bool checkBox12 = false; // "Prim/İkramiye Brütten"
    bool checkBox13 = false; // "Ek Yardımlar Brütten"
    bool cocukBox = false;
    bool tesvikTarihKontrol = false; // "TesviklerTarihKontrol_Check"
    bool netKusurat = false;         // "NetKusurat_Checked"

    friend bool operator==(const BordroOptions&, const BordroOptions&) = default;
};

// The file's place: `Bordro.ini` under the data root.
QString bordroIniPath();

// Reading: a missing file leaves `current` as it is (the design states); an existing file
// sets every item (missing: 0) and every box (checked only for "TRUE").
BordroOptions readBordroOptions(const QString& path, const BordroOptions& current);
// Writes all fifteen keys, creating the file when needed; false with *error on failure.
bool writeBordroOptions(const QString& path, const BordroOptions& options, QString* error = nullptr);
BordroOptions readBordroOptions(const IniFile& ini, const BordroOptions& current);
void writeBordroOptions(IniFile& ini, const BordroOptions& options);
// The options a window changed since it showed `loaded` written onto the file as it is now;
// another instance's options stay, one both changed refuses the save naming it by `caption`
// (see saveChangedSettings).
bool saveChangedBordroOptions(const QString& path, const BordroOptions& loaded, const BordroOptions& current,
                              const std::function<QString(const QString& key)>& caption, QString* error,
                              bool* changedMeanwhile = nullptr);

} // namespace velmora::payroll

/*
 * Carries the payroll window's options between a BordroOptions value and `Bordro.ini`. Two tables
 * pair each ini key with a member pointer, and reading and writing both loop over them, so a new
 * option needs its member and one table line. The path overloads open the file and pass it to the
 * IniFile ones, which saveChangedBordroOptions also uses as its reader and writer.
 */
#include "payroll/bordro_options.h"

#include "common/ini_file.h"
#include "common/paths.h"

namespace velmora::payroll {

namespace {
// Reading and writing share this name; changing it would make existing files read as all zero and
// off.
const QString kSection = QStringLiteral("aykesir");

// Key and member of every box, in the file's order.
struct BoxKey {
    const char* key;
    bool BordroOptions::*member;
};
// Keys must stay exactly as saved files hold them, including the one ending in _Check instead of
// _Checked.
const BoxKey kBoxes[] = {
    {"CheckBox3_Checked", &BordroOptions::checkBox3},
    {"ilaveucretCheck_Checked", &BordroOptions::ilaveucret},
    {"isriskiCheck_Checked", &BordroOptions::isriski},
    {"CheckBox4_Checked", &BordroOptions::checkBox4},
    {"CheckBox5_Checked", &BordroOptions::checkBox5},
    {"CheckBox6_Checked", &BordroOptions::checkBox6},
    {"CheckBox7_Checked", &BordroOptions::checkBox7},
    {"CheckBox12_Checked", &BordroOptions::checkBox12},
    {"CheckBox13_Checked", &BordroOptions::checkBox13},
    {"cocukBox_Checked", &BordroOptions::cocukBox},
    {"TesviklerTarihKontrol_Check", &BordroOptions::tesvikTarihKontrol},
    {"NetKusurat_Checked", &BordroOptions::netKusurat},
};
// The same pairing for integer options, kept apart because the member pointer type differs.
struct ItemKey {
    const char* key;
    int BordroOptions::*member;
};
const ItemKey kItems[] = {
    {"yazayar_ItemIndex", &BordroOptions::yazayar},
    {"yazayar2_ItemIndex", &BordroOptions::yazayar2},
    {"JvRadioGroup1_ItemIndex", &BordroOptions::bankRadio},
};
} // namespace

QString bordroIniPath() { return Paths::data(QStringLiteral("Bordro.ini")); }

BordroOptions readBordroOptions(const QString& path, const BordroOptions& current)
{
    return readBordroOptions(IniFile(path), current);
}

BordroOptions readBordroOptions(const IniFile& ini, const BordroOptions& current)
{
    // A missing file keeps the given options, but in an existing file a missing key reads as 0 or
    // false, not as the current value.
    if (!ini.existed())
        return current;
    // Starting from a copy keeps members that neither table lists.
    BordroOptions o = current;
    for (const ItemKey& k : kItems)
        o.*k.member = ini.readInteger(kSection, QString::fromLatin1(k.key), 0);
    for (const BoxKey& k : kBoxes)
        o.*k.member = ini.readBool(kSection, QString::fromLatin1(k.key), false);
    return o;
}

void writeBordroOptions(IniFile& ini, const BordroOptions& options)
{
    for (const ItemKey& k : kItems)
        ini.writeInteger(kSection, QString::fromLatin1(k.key), options.*k.member);
    for (const BoxKey& k : kBoxes)
        ini.writeBool(kSection, QString::fromLatin1(k.key), options.*k.member);
}

// The result and the error text are those of the save.
bool writeBordroOptions(const QString& path, const BordroOptions& options, QString* error)
{
    IniFile ini(path);
    writeBordroOptions(ini, options);
    return ini.save(error);
}

bool saveChangedBordroOptions(const QString& path, const BordroOptions& loaded, const BordroOptions& current,
                              const std::function<QString(const QString& key)>& caption, QString* error,
                              bool* changedMeanwhile)
{
    // A missing file leaves the options as the window showed them.
    return saveChangedSettings<BordroOptions>(
        path, loaded, current, [&](const IniFile& stored) { return readBordroOptions(stored, loaded); },
        [](const BordroOptions& o, IniFile& f) { writeBordroOptions(f, o); }, caption, error, changedMeanwhile);
}

} // namespace velmora::payroll

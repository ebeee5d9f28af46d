#pragma once
#include <QString>

namespace velmora::shell::hook {

// The rates file was replaced by a download: the rates window shows the new rows.
inline const QString RatesReplaced = QStringLiteral("OranlarYenilendi");
// `Puantaj.pua` was replaced by a download: the rates window reads its options again (DVlerAl).
inline const QString OptionsReplaced = QStringLiteral("SeceneklerYenilendi");
// The items of the "Güncellemeler" bar and the other bars.
inline const QString UpdateRates = QStringLiteral("VergiSGKGuncelle");
inline const QString UpdateProfessionsBar = QStringLiteral("MeslekKodlariGuncelle");
inline const QString UpdateProfessionsWindow = QStringLiteral("MeslekKoduGuncelle");
inline const QString UpdateDeclarationCodes = QStringLiteral("MuhtasarVerileriGuncelle");
// "Programı Güncelle" of "Yardım" and "Ayarlar", and the hidden "Program ve Oran Güncelle".
inline const QString UpdateAll = QStringLiteral("ProgramiGuncelle");
inline const QString UpdateAllHidden = QStringLiteral("ProgramVeOranGuncelle");
// "Programı Güncelle" of the "Güncellemeler" bar (the program archive alone).
inline const QString UpdateProgramArchive = QStringLiteral("ProgramArsiviGuncelle");

} // namespace velmora::shell::hook

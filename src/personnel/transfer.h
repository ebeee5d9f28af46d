#pragma once
#include "personnel/personnel_list.h"

#include <QDate>

namespace velmora {

// The transfer window's choices over another company's file.
struct TransferOptions {
    bool hired = true;      // GirenlerCheck "İşe Girenler Olsun"
    bool left = true;       // CikanlarCheck "İşten Çıkanlar Olsun"
    bool noLeavers = false; // CikanlarOlmasinCheck "İşten Çıkanlar Olmasın"
    QDate first = {};            // ilkDate
    QDate last = {};             // sonDate
};

// ListeOlustur: hired in the range, or with "İşten Çıkanlar Olsun" also those who left in it
// (or, with "İşten Çıkanlar Olmasın", only those hired without an exit date); only leavers in
// the range without the hired box; everybody with neither. Ordered by `pid`.
SqlText transferListSql(const TransferOptions& options);

inline constexpr const char* kMsgChooseTransferFile = "Transfer firma dosya seçmelisiniz!";
inline constexpr const char* kMsgTransferFileMissing = " firma mevcut değil?"; // after the quoted file name

} // namespace velmora

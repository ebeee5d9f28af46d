#pragma once

namespace velmora::leave {

class HolidayCalendar;

// Start-up: declares the leave tables, adds the register `izintakipF`, the reasons window
// `izinnedenleriF`, the annual leave windows `yillikizinF` and `yillikizinkullanimF` and the
// holiday calendar window `tatiltakvimiF` at their places, and the handlers of the task-bar
// items "Personel Günlük İzin Takip" (`GunlukizinTakip`), "Yıllık Ücretli İzin Takip"
// (`YillikIzinTakip`), of
// "Tatil Takvimi" and of the bulk deletes' table closing.
void registerLeaveWindows();

// The program's one holiday calendar over AnaData/Genel.db, filled with the shipped rows the
// first time the table is used; every split of the leave and attendance windows reads it.
HolidayCalendar& programCalendar();

} // namespace velmora::leave

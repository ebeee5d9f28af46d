#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include "common/shipped_data.h"

namespace velmora::leave {

// One day of the holiday calendar as shipped and as stored in `tatil_takvimi`.
struct HolidayRow {
    QDate date;
    QString kind;         // "Resmi" or "Bayram"
    bool halfDay = false; // only the afternoon is free (feast eves, 28 October)
    QString text;
};

// A public holiday on the same day every year, from `firstYear` on (0: always), as the
// holidays law gives it; "Yıl Ekle" writes these for a new year.
struct FixedHoliday {
    int month = 0;
    int day = 0;
    QString text;
    int firstYear = 0;
    bool halfDay = false;
};

struct HolidayFile {
    QList<FixedHoliday> fixed;
    QList<HolidayRow> rows;
};

// A shipped holiday file that cannot be used: the shared data loader's error, whose message
// names the file.
using HolidayFileError = shipped::DataFileError;

// Where the program ships its holiday calendar.
QString shippedHolidayFile();

// Reads the holiday file (JSON: "sabit_tatiller" and "tatiller") through the one loader of
// shipped data. Throws HolidayFileError for a missing file, a syntax error or a row without a
// valid date or kind.
HolidayFile readHolidayFile(const QString& path);

} // namespace velmora::leave

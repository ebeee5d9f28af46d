#pragma once
#include "common/amount_text.h"

#include <QString>
#include <QStringList>

namespace velmora::rates {

// The program-wide payroll options: not dated, not kept per company, stored in `Puantaj.pua`
// beside the other settings and edited on the rates window.
struct PayrollOptions {
    QString yillikMesSaat;      // `mesaisaatEdit`: overtime hours a year, as typed (digits)
    double beyanMuhDV = 0;      // `MuhbeyanDVEdit`: stamp tax of the withholding declaration
    double beyanSGKDV = 0;      // `SGKbeyanDVEdit`: stamp tax of the SGK declaration
    double beyanSGKMuhDV = 0;   // `SGKMuhtsararDVBeyanEdit`: both declarations together
    double besOran = 3;         // `BESOranEdit`: standard private-pension rate, percent
    double cocukIstisna6 = 0;   // `yas6GVistisnaEdit`: exempt child allowance per child up to six
    double cocukIstisnaDiger = 0; // `digeryasGVistisnaEdit`: the same per older child

    bool mesaiAylikSaattenAl = false; // `CheckBox2`
    bool icraAgiDahil = false;        // `CheckBox1`
    bool ilaveUcretSgk = false;       // `CheckBox3`
    bool ilaveUcretVergi = false;     // `CheckBox4`
    bool isRiskiDv = false;           // `CheckBox6`
    bool ilaveUcretDv = true;         // `CheckBox7`
    bool agiTamamla = true;           // `CheckBox5`
    bool icraBesHaric = false;        // `icraBESharicCheck`
    bool cocukParaAl = false;         // `CocukParaAlCheck`

    // The overtime hours as a number (0 when empty).
    double yillikMesSaatValue() const;
};

// `Puantaj.pua` under the data root.
QString payrollOptionsPath();

// The highest private-pension rate taken, in percent.
inline constexpr double kMaxPensionRate = 50;
// A private-pension rate read from the file that is 0 or above 50 falls back to the standard 3.
double checkedPensionRate(double rate);
// What a figure option may be, by its control: never below 0; the overtime hours a year whole
// and at most the hours of a year; the private-pension rate at most 50 percent. A text outside
// it is refused by the box's caption and kept as typed.
AmountRule payrollOptionDomain(const QString& control);

// Reads every option; a missing file or key gives the first-start values (numbers 0, the
// pension rate 3, `CheckBox5` and `CheckBox7` on, every other switch off).
PayrollOptions readPayrollOptions(const QString& path = payrollOptionsPath());
// Writes all sixteen keys (amounts rounded to kuruş and stored × 100 as whole numbers);
// false with *error when the file cannot be written.
bool writePayrollOptions(const PayrollOptions& options, const QString& path = payrollOptionsPath(),
                         QString* error = nullptr);

// What a save of the options changed since they were shown did.
struct OptionsSave {
    enum class Outcome { Written, Unchanged, ChangedMeanwhile, Failed };
    Outcome outcome = Outcome::Unchanged;
    // The controls (objectNames) of the options another instance changed meanwhile, when the
    // save changed them too (ChangedMeanwhile); the file's reason (Failed).
    QStringList fields;
    QString error;
    PayrollOptions stored; // the file as it is after the save (or as found, when refused)
};
// Two instances never undo each other's options: under a lock of the file, the file is read
// again, only the options that differ between `loaded` (as the window showed them) and
// `current` are written into it, and an option the file changed meanwhile that this save
// changes too refuses the whole save (nothing written).
OptionsSave writeChangedPayrollOptions(const PayrollOptions& loaded, const PayrollOptions& current,
                                       const QString& path = payrollOptionsPath());

// An amount as the file keeps it: × 100, a whole number ("6970" for 69,70).
QString storedAmount(double amount);
// Back from the file: number from text ÷ 100; text that is no number reads as 0.
double amountFromStored(const QString& text);

} // namespace velmora::rates

/*
 * Builds the payroll parameters of one month from a rates row and the payroll options, or returns
 * the reason why there are none. The one-argument loadPayrollParams finds the connection through
 * ratesSource() and the options through livePayrollOptions(), then passes both to the
 * three-argument overload. That one checks the connection, the month and the number of covering
 * rows before paramsFromRow copies the fields and has the minimum-wage figures derived. The state
 * kept between calls is the registered options source, which the setter replaces and the next load
 * consults.
 */
#include "rates/month_params.h"

#include "common/connections.h"
#include "common/database.h"
#include "common/session.h"
#include "rates/legal_periods.h"
#include "rates/rates_store.h"
#include "rates/vergi_schema.h"

namespace velmora::rates {

namespace {

// An invalid month is also reported as NoPeriod and has no name or year to print, so the message
// then starts with a general wording.
QString monthText(const WorkingPeriod& m)
{
    return m.isValid() ? m.monthName() + QLatin1Char(' ') + QString::number(m.year()) : QStringLiteral("Seçili ay");
}

// A flag of the row; an empty one takes the default of its kind.
bool flag(const RatesRow& row, const QString& field, bool emptyDefault)
{
    return isEmptyField(row, field) ? emptyDefault : flagFrom(row.value(field));
}

// The cast drops a fraction instead of rounding it: a field holding 2.9 gives 2.
int whole(const RatesRow& row, const QString& field)
{
    return static_cast<int>(numberOf(row, field));
}

// Returned by reference so the setter can replace the very object that livePayrollOptions() tests.
// Being a local static, it is built on first use, whatever the start-up order of other objects.
std::function<PayrollOptions()>& optionsSource()
{
    static std::function<PayrollOptions()> source;
    return source;
}

} // namespace

QString RatesFailure::message() const
{
    switch (kind) {
    case Kind::NoDatabase:
        return QStringLiteral("Vergi ve SGK oranları dosyası açık değil!");
    case Kind::NoPeriod:
        return monthText(month) +
               QStringLiteral(" ayının tamamını kapsayan vergi ve SGK oranları bulunamadı!\n\r"
                              "Vergi ve SGK Oranları penceresinden bu ayı kapsayan dönemi giriniz.");
    case Kind::SeveralPeriods: {
        // The spans of the covering rows go into the text so the user can tell which periods
        // overlap and have to be corrected.
        QStringList spans;
        for (const auto& p : periods)
            spans << p.start.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
                         p.end.toString(QStringLiteral("dd.MM.yyyy"));
        return monthText(month) + QStringLiteral(" ayını birden fazla oran dönemi kapsıyor (") +
               spans.join(QStringLiteral(", ")) +
               QStringLiteral(")!\n\rVergi ve SGK Oranları penceresinden dönemleri düzeltiniz.");
    }
    }
    // Reached only by a value outside the enumeration. With no default label above, a compiler can
    // warn when a new Kind has no text.
    return {};
}

PayrollParams paramsFromRow(const RatesRow& row, const WorkingPeriod& month, const PayrollOptions& options)
{
    PayrollParams p;
    p.period = month;
    // flagH reads an empty field as false, flagE as true. The choice follows the initial value of
    // each member in PayrollParams, so an empty field and a default-built object agree; the wrong
    // helper would flip the flag only for rows that leave it empty.
    auto num = [&row](const char* f) { return numberOf(row, QString::fromLatin1(f)); };
    auto flagH = [&row](const char* f) { return flag(row, QString::fromLatin1(f), false); };
    auto flagE = [&row](const char* f) { return flag(row, QString::fromLatin1(f), true); };

    // Field names count from 1 and the arrays from 0, so k = 1 fills index 0, the first bracket
    // that derive() reads as oran[0].
    for (int k = 1; k <= kBrackets; ++k) {
        p.oranbas[k - 1] = numberOf(row, bracketStart(k));
        p.oranbit[k - 1] = numberOf(row, bracketEnd(k));
        p.oran[k - 1] = numberOf(row, bracketRate(k));
    }
    p.sskisci = num("sskisci");
    p.sskisverentoplam = num("sskisverentoplam");
    p.issiziscipr = num("issiziscipr");
    p.issizisverenpr = num("issizisverenpr");
    p.ssktaban = num("ssktaban");
    p.ssktavan = num("ssktavan");
    p.sgdpisci = num("sgdpisci");
    p.sgdpisveren = num("sgdpisveren");
    p.sakat1 = num("sakat1");
    p.sakat2 = num("sakat2");
    p.sakat3 = num("sakat3");
    p.sskiskazaisv = num("sskiskazaisv");
    for (int k = 1; k <= 12; ++k)
        p.ssktehlike[k - 1] = numberOf(row, QStringLiteral("ssktehlike%1").arg(k));
    p.dv = num("dv");
    p.kidemtavan = num("kidemtavan");
    p.ktdv = num("ktdv");
    p.yemekgunluk = num("yemekgunluk");
    p.digergunluk = num("digergunluk");
    p.digergun = whole(row, QStringLiteral("digergun"));
    p.yemekgun = whole(row, QStringLiteral("yemekgun"));
    p.asgariucret = num("asgariucret");
    // An empty field is skipped so the member keeps its initial 5, while a stored 0 is taken as 0.
    // A plain num() would turn both into 0.
    for (auto [field, member] : {std::pair{"tesvikpuan", &PayrollParams::tesvikpuan},
                                 std::pair{"tesvikpuanimalat", &PayrollParams::tesvikpuanimalat}})
        if (!isEmptyField(row, QString::fromLatin1(field)))
            p.*member = num(field);
    p.agimax = num("agimax");
    p.agimukkendisi = num("agimukkendisi");
    p.agiesi = num("agiesi");
    p.agicocuk1 = num("agicocuk1");
    p.agicocuk2 = num("agicocuk2");
    p.agicocuk1say = whole(row, QStringLiteral("agicocuk1say"));
    p.agicocuk2say = whole(row, QStringLiteral("agicocuk2say"));
    // The minimum living allowance ended with 2021, whatever an older row still says.
    p.asgarigecimind = agiPaid(month) && flagH("asgarigecimind");

    p.aile_yardimi = num("aile_yardimi");
    p.yol_parasi = num("yol_parasi");
    p.yakacak_parasi = num("yakacak_parasi");
    p.cocuk_parasi = num("cocuk_parasi");
    p.diger_yardim = num("diger_yardim");
    p.aile_yardimi_ssk = flagH("aile_yardimi_ssk");
    p.yol_parasi_ssk = flagH("yol_parasi_ssk");
    p.yakacak_parasi_ssk = flagH("yakacak_parasi_ssk");
    p.cocuk_parasi_ssk = flagH("cocuk_parasi_ssk");
    p.diger_yardim_ssk = flagH("diger_yardim_ssk");
    p.aile_yardimi_vergi = flagH("aile_yardimi_vergi");
    p.yol_parasi_vergi = flagH("yol_parasi_vergi");
    p.yakacak_parasi_vergi = flagH("yakacak_parasi_vergi");
    p.cocuk_parasi_vergi = flagH("cocuk_parasi_vergi");
    p.diger_yardim_vergi = flagH("diger_yardim_vergi");
    p.aile_yardimi_gunluk = flagH("aile_yardimi_gunluk");
    p.yol_parasi_gunluk = flagH("yol_parasi_gunluk");
    p.yakacak_parasi_gunluk = flagH("yakacak_parasi_gunluk");
    p.cocuk_parasi_gunluk = flagH("cocuk_parasi_gunluk");
    p.diger_yardim_gunluk = flagH("diger_yardim_gunluk");
    p.is_riski_vergi = flagH("is_riski_vergi");
    p.is_riski_ssk = flagH("is_riski_ssk");
    p.iskaza_SGK_dusme = flagE("iskaza_SGK_dusme");
    p.sendika_yap = flagE("sendika_yap");
    p.aydakigunuygula = flagE("aydakigunuygula");
    p.aile_yardimi_asgari = flagE("aile_yardimi_asgari");
    p.diger_yardim_asgari = flagE("diger_yardim_asgari");
    p.cocuk_parasi_asgari = flagE("cocuk_parasi_asgari");
    p.cocuk_yard_cocuk_say = whole(row, QStringLiteral("cocuk_yard_cocuk_say"));
    p.yemek_yardimi = num("yemek_yardimi");
    p.yemek_yardimi_ssk = flagE("yemek_yardimi_ssk");
    p.yemek_yardimi_vergi = flagE("yemek_yardimi_vergi");
    p.yemek_yardimi_gunluk = flagE("yemek_yardimi_gunluk");

    // The options are copied, so a later change of them reaches only parameters loaded afterwards.
    // The declaration stamp taxes and the overtime settings are not carried over and have to be
    // read from PayrollOptions.
    p.ilaveucretsgk = options.ilaveUcretSgk;
    p.ilaveucretvergi = options.ilaveUcretVergi;
    p.isriskidv = options.isRiskiDv;
    p.ilaveucretdv = options.ilaveUcretDv;
    p.icrabesharic = options.icraBesHaric;
    p.cocukparaal = options.cocukParaAl;
    p.agiTamamla = options.agiTamamla;
    p.icraAgiDahil = options.icraAgiDahil;
    p.besoran = options.besOran;
    p.cocukistisna6 = options.cocukIstisna6;
    p.cocukistisnadiger = options.cocukIstisnaDiger;

    // Must follow the assignments above, since it reads the month, the wage, the employee shares,
    // the stamp tax, the first bracket and agimukkendisi. In an exempt month a wage of 10000 with
    // shares of 14 and 1 percent gives 10000 - (1400 + 100) = 8500 for both the tax base and the
    // net.
    p.derive();
    // The tax base of the minimum wage needs the wage and both employee shares in the row.
    if (isEmptyField(row, QStringLiteral("asgariucret")) || isEmptyField(row, kEmployeeTotal) ||
        isEmptyField(row, QStringLiteral("issiziscipr")))
        p.asgarimatrah = 0;
    return p;
}

MonthParams loadPayrollParams(const QSqlDatabase& ratesDb, const WorkingPeriod& month, const PayrollOptions& options)
{
    // The checks run in the order the later steps depend on them: the store needs an open
    // connection, and the first and last day need a valid month. When both are missing, the
    // database is the reason reported.
    if (!ratesDb.isValid() || !ratesDb.isOpen())
        return RatesFailure{RatesFailure::Kind::NoDatabase, month, {}};
    if (!month.isValid())
        return RatesFailure{RatesFailure::Kind::NoPeriod, month, {}};
    RatesStore store(ratesDb);
    // The whole month is asked for at once, so two rows that meet in the middle of it do not add
    // up to cover it and the result is NoPeriod.
    const QList<RatesPeriod> covering = store.periodsCovering(month.firstDay(), month.lastDay());
    if (covering.isEmpty())
        return RatesFailure{RatesFailure::Kind::NoPeriod, month, {}};
    // Taking the first of several rows would make the pay depend on the order of the query, so the
    // month is refused and the rows are handed back for the message.
    if (covering.size() > 1)
        return RatesFailure{RatesFailure::Kind::SeveralPeriods, month, covering};
    return paramsFromRow(store.row(covering.front().key), month, options);
}

bool keepsOwnRates(bool registryOwnRates, bool companyFileOpen)
{
    // Own rates live in the company file: without it open the shared rates are the only ones.
    return registryOwnRates && companyFileOpen;
}

RatesSource ratesSource()
{
    // Decided anew on each call from the session and the open connections, so the answer can
    // change when a company file is opened or closed. The flag and the connection come from the
    // same decision and cannot disagree.
    const bool own = keepsOwnRates(session().company().ownRates, connections().isOpen(Conn::Company));
    return RatesSource{own, connections().db(own ? Conn::Company : Conn::Vergi)};
}

QSqlDatabase ratesDatabase()
{
    return ratesSource().db;
}

PayrollOptions livePayrollOptions()
{
    // The test is needed because calling an empty std::function throws. Without a source the file
    // is read again on each call; nothing is cached.
    if (optionsSource())
        return optionsSource()();
    return readPayrollOptions();
}

// There is one source at a time and a new one replaces the last. Whoever registers it must pass an
// empty function before anything it captured is destroyed, or the next load would call into a dead
// object.
void setLivePayrollOptionsSource(std::function<PayrollOptions()> source)
{
    optionsSource() = std::move(source);
}

MonthParams loadPayrollParams(const WorkingPeriod& month)
{
    return loadPayrollParams(ratesDatabase(), month, livePayrollOptions());
}

} // namespace velmora::rates

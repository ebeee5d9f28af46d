#pragma once
#include <QMultiHash>
#include "common/row_store.h"
#include "personnel/person_row.h"
#include "personnel/wage_derivation.h"
#include "rates/month_params.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velmora {

// Messages of the save, each shown from one place.
namespace persmsg {
inline constexpr const char* KodBos = "Personel Kodunu Boş Geçemezsiniz.";
inline constexpr const char* AdBos = "Personel Adını Boş Geçemezsiniz.";
inline constexpr const char* SoyadBos = "Personel Soyadını Boş Geçemezsiniz.";
inline constexpr const char* GunlukBos = "Günlük Ücretten Hesaplama Seçtiğiniz Zaman Günlük Ücreti Boş Geçemezsiniz.";
inline constexpr const char* IlaveBos = "Günlük İlave Ücret Seçtiğiniz Zaman İlave Ücreti Boş Geçemezsiniz.";
inline constexpr const char* GirisBos = "Giriş Tarihini Boş Geçemezsiniz.";
inline constexpr const char* GirisHatali = "İşe giriş tarihine hatalı giriş yapıldı!";
inline constexpr const char* CikisHatali = "İşten çıkış tarihine hatalı giriş yapıldı!";
inline constexpr const char* KodNoKullanimda = "Giriş yaptığınız Personel Kod/No kullanılmakta!\n\rRapora bakılsın mı?";
inline constexpr const char* KayitBasarisiz = "Personel Kod/No değiştirerek tekrar kayıt yapın.\n\rKayıt başarısız oldu.";
inline constexpr const char* NetBos = "Ücreti net ücret olarak seçerseniz, net ücreti boş geçemezsiniz.";
inline constexpr const char* SgdpKanun =
    "Belge türü olarak \"SOSYAL GÜVENLİK DESTEKLEME PRİMİ\" ni seçtiniz!\n\rAncak kanun numarasını \"00000\" olarak "
    "seçmediniz!\n\r\n\rKanun numarasının \"00000\" olarak değiştirilmesini istermisiniz?";
// A code change that could not reach every time-clock and leave file at once.
inline constexpr const char* KodDosyaSiniri =
    "Personelin kodu değiştirilemedi: takip dosyalarının sayısı bir işlemde güncellenebilecek sayıdan fazla.";
// An update that found no row (the person was deleted, or the card held a row of another
// company) writes nothing and must never read as saved.
inline constexpr const char* KayitBulunamadi =
    "Personelin kaydı bu firmada bulunamadı!\n\rHiçbir değişiklik kaydedilmedi.";
// %1: the field's name as the card shows it.
inline constexpr const char* DenetimKarakteri =
    "\"%1\" alanında görünmeyen bir denetim karakteri var.\n\rLütfen alanı yeniden yazıp tekrar kayıt edin.";
} // namespace persmsg

// The refusal of a delete while other rows carry the person: the holders named, e.g.
// "Personelin bordro, günlük izin kayıtları bulunduğu için kaydı silinemez!".
QString personHeldMessage(const QStringList& holders);
// What each file's table holding a person is called in that message.
QString personHolderName(const QString& table);
// A company table whose rows of a person are notes about him alone (no figure of his pay): they
// never keep his card from being deleted and go with it, found by `codeColumn`.
void registerRowsGoingWithCard(const QString& table, const QString& codeColumn);

// The options of the card's bottom bar that steer the save.
struct SaveOptions {
    bool duplicateCheck = true;     // "Mükerrer Kayıt Kontrol"
    bool identityValidity = true;   // "TC Kimlik No Geçerlilik Kontrolü Yap"
    bool identityDuplicate = false; // "TC Kimlik No Kaydı Kontrolü"
};

enum class SaveResult {
    Saved,
    Refused,   // a rule refused, its message shown; the row stays in edit
    Declined,  // a question was not answered Yes; the row stays in edit
    Unchanged, // nothing to save
};

// The warning of an identity number whose check digits fail: the person named, and whether
// the card was saved.
QString identityDigitsMessage(const PersonRow& row, SaveResult result);

// Numbering, the before-post rules, the identity-number checks, the duplicate checks, the
// delete and the code change of `pers`. Every writer of `pers` posts through post(); the
// card's "Sakla" runs save(), which adds the card's own steps around it.
class PersonnelSaver {
public:
    // The month's legal values, or why there are none. Loaded once per saver, when a rule first
    // needs them; a failure's message is shown once and no figure that needs them is derived.
    using ParamsLoader = std::function<rates::MonthParams()>;

    explicit PersonnelSaver(QSqlDatabase db, ParamsLoader loader = {});

    // "P" and the number, at least three digits: 7 -> P007, 1000 -> P1000.
    static QString codeForNumber(int number);
    // A row whose code is its number's automatic one (P007 for 7).
    static bool isAutomaticallyNumbered(const PersonRow& row);
    // The highest `perno` plus one; 1 for an empty table.
    int nextNumber() const;
    // A new row as the card starts it: number, code (unless the writer supplies its own),
    // overtime multiplier 1.5, the private-pension deduction on, a gross monthly wage, and the
    // SGK choices of a new person (not retired, document type "01", law "05510").
    PersonRow newRow(bool suppliedCode = false) const;

    // The before-post rules: defaults, consistency and refusals (the message shown).
    // `isNew` is the card's new-row state; the duplicate test runs only then.
    bool beforePost(PersonRow& row, bool isNew);
    // Before-post rules, then the write. A new row gets its `pid`; its number (and its code, when
    // the code is the automatic one) is taken inside the writing transaction, so a number another
    // instance took meanwhile gives way to the next free one. A changed `pkod` of an existing row
    // is carried into the rows of other tables in the same transaction. With `loaded` (the row
    // as the window loaded it) only the fields that differ from it are written, and the save is
    // refused (fields named) when the file changed one of them since.
    bool post(PersonRow& row, bool isNew, const Row* loaded = nullptr);
    // The same for a person on file, with `stored` the row as the caller has just read it in
    // the open transaction (a run over every person need not read each one twice).
    bool post(PersonRow& row, const Row& stored);
    // "Sakla" of the card. `modified`: the row holds unsaved changes.
    // `loaded`: the row as the card loaded it (see post()).
    SaveResult save(PersonRow& row, bool isNew, bool modified, const SaveOptions& options, const Row* loaded = nullptr);
    // The steps of save() but the identity check's warning.
    SaveResult saveCard(PersonRow& row, bool isNew, bool modified, const SaveOptions& options, const Row* loaded);
    // The name the window shows for a column, for messages naming fields (the column's own
    // name when not set).
    std::function<QString(const QString& column)> fieldCaption;
    // When set (a grid of persons), a refusal over another copy's change names the person too.
    QString rowName;

    // Whether the identity number fails its check digits (a warning once the save ended; never
    // stops a save).
    static bool identityDigitsFail(const PersonRow& row);
    // Warns when other rows hold the same identity number; an empty number is not looked up.
    void checkIdentityDuplicates(const PersonRow& row);
    // For a new row: raises a number in use by one; true (after the question) when the code
    // or the raised number is still in use.
    bool codeOrNumberInUse(PersonRow& row);
    // Called when "Rapora bakılsın mı?" is answered Yes (the personnel list shows the clash).
    std::function<void(const QString& pkod, int perno)> showClashReport;

    PersonRow load(int pid) const;
    // Deletes the person with its children and documents, all or nothing; refuses (message
    // shown, naming them) while any other row of the company's files carries the person's code
    // or number: a later person given the same code and number must inherit nothing.
    bool remove(int pid);
    // The tables of the company, leave and time-clock files that hold rows of the person.
    QStringList holdersOf(const QString& code, int perno) const;
    // "Kodu Değiştir": a new code for an existing person, carried everywhere it is used.
    bool changeCode(int pid, const QString& newCode);

    // The month's parameters; nullptr (after the loader's message, shown once) when the rates
    // table has none for the month.
    const PayrollParams* monthParams();

private:
    bool refuse(const char* message);
    bool postStored(PersonRow& row, bool isNew, std::optional<Row> stored, const Row* loaded = nullptr);
    // `stored`: the row as the file holds it, when the caller has just read it. Shows its own
    // message when it writes nothing.
    bool write(PersonRow& row, bool isNew, std::optional<Row> stored = std::nullopt, const Row* loaded = nullptr);
    // Inside the writing transaction: a new row's number and code still free in the file.
    bool takeFreeKeys(PersonRow& row);
    RowStore& store() const;
    // Codes (Turkish case folded) and numbers of `pers` by `pid`, read once and kept up to date
    // by this saver's own writes, so a run of thousands of posts does not read the whole table
    // for each one. Read again when the table's row count or highest `pid` is not what this
    // saver last saw (another writer added or removed a person).
    struct KeyIndex {
        qint64 rows = -1;
        qint64 maxPid = -1;
        QMultiHash<QString, int> codes;
        QMultiHash<int, int> numbers;
    };
    const KeyIndex& keys() const;
    void forget(int pid, const QString& code, int perno) const;
    void remember(int pid, const QString& code, int perno) const;
    bool codeTaken(const QString& code, int exceptPid) const;
    static bool codeIn(const KeyIndex& index, const QString& code, int exceptPid);
    mutable std::optional<RowStore> m_store;
    mutable KeyIndex m_keys;
    QSqlDatabase m_db;
    ParamsLoader m_loader;
    std::optional<rates::MonthParams> m_params;
};

} // namespace velmora

namespace velmora {
// The working month's parameters from the open company's rates, or why there are none.
rates::MonthParams workingMonthParams();
} // namespace velmora

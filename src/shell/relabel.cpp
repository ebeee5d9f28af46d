/*
 * Keeps the caption texts now in force, puts them on the windows, and rewrites report template
 * captions to the same item names. The naming routines fill one text map through set(), which only
 * stores the text and queues its key; finish() then hands the affected windows their texts and
 * emits changed. Some keys are written by more than one routine, so the last one called decides
 * what those captions show. Template captions take another path: they are cut into pieces, matched
 * against known spellings and renamed from m_itemNames, where a null entry keeps the template's
 * own words.
 */
#include "shell/relabel.h"

#include "shell/settings_file.h"

#include "common/turkish_text.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>
#include <memory>
#include <optional>

namespace velmora::shell {

namespace {
// The values index kMunicipal, kStandard, m_itemNames and the patterns in itemSpelling, so the
// order must stay the same in all of them. ExtraWage comes last because the two name tables have
// no entry for it; loops over those tables stop at WorkRisk.
enum Allowance { Family, Meal, Travel, Fuel, WorkRisk, ExtraWage };

const char* const kMunicipal[] = {"A.H.Z", "İaş.Tut.", "Serv.Tut.", "B.S.Y.Z", "Lojman"};
const char* const kStandard[] = {"Aile Yardımı", "Yemek Yardımı", "Yol Parası", "Yakacak Parası", "İş Riski"};

struct AllowanceTarget {
    const char* key;
    Allowance item;
};
// Every caption that shows an allowance name.
constexpr AllowanceTarget kAllowanceTargets[] = {
    {"genelbilf.Label37", Family}, {"genelbilf.Label100", Meal}, {"genelbilf.Label70", Travel},
    {"genelbilf.Label71", Fuel}, {"genelbilf.Label84", WorkRisk},
    {"ozluk.DBCheckBox9", Family}, {"ozluk.DBCheckBox5", Meal}, {"ozluk.DBCheckBox1", Travel},
    {"ozluk.DBCheckBox3", Fuel}, {"ozluk.Label70", WorkRisk},
    {"BordroFor.hizligir:aile_yardimi", Family}, {"BordroFor.hizligir:bos_tutar3", Meal},
    {"BordroFor.hizligir:yol_parasi", Travel}, {"BordroFor.hizligir:yakacak_parasi", Fuel},
    {"BordroFor.hizligir:is_riski", WorkRisk},
    {"BordroFor.bordroTable:aile_yardimi", Family}, {"BordroFor.bordroTable:bos_tutar3", Meal},
    {"BordroFor.bordroTable:yol_parasi", Travel}, {"BordroFor.bordroTable:yakacak_parasi", Fuel},
    {"BordroFor.bordroTable:is_riski", WorkRisk},
};

// The attendance sheet's allowance header cells, columns 25 to 30: rows 0 and 1.
struct HeaderCells {
    // The two texts are indexed by row: column 25 shows "Lojman" over "Ücreti" with the municipal
    // names. An empty text is still set, so the upper cell of column 27 goes blank instead of
    // keeping "Yemek".
    int column;
    const char* municipal[2];
    const char* standard[2];
};
constexpr HeaderCells kSheetCells[] = {
    {25, {"Lojman", "Ücreti"}, {"İş Riski", "Ücreti"}},  {26, {"Lojman", "Hakediş"}, {"İş Riski", "Hakediş"}},
    {27, {"", "İaş.Tut."}, {"Yemek", "Yardımı"}},        {28, {"", "A.H.Z"}, {"Aile", "Yardımı"}},
    {29, {"Serv.", "Tut."}, {"Yol", "Parası"}},          {30, {"", "B.S.Y.Z"}, {"Yakacak", "Parası"}},
};

// Column 25, row 0 gives "aylikpunajF.StringGrid1:25,0". That key is also in kWorkRiskTargets, so
// a work-risk name and the header cells replace each other there.
QString cellKey(int column, int row) { return QStringLiteral("aylikpunajF.StringGrid1:%1,%2").arg(column).arg(row); }

// The extra-wage name N1 as each caption shows it: prefix + N1 + suffix; and the standard text.
struct NameTarget {
    const char* key;
    const char* suffix;
    const char* standard; // nullptr: the standard names leave it as it is
};
constexpr NameTarget kExtraWageTargets[] = {
    {"aktarF.Label3", " Ücret", "İlave Ücret"},
    {"ozluk.Label79", "", "İlave Ücret"},
    {"ozluk.Label80", " Günlük Ücrettenmi (E/H)", "İlave Ücret Günlük Ücrettenmi (E/H)"},
    {"ozluk.DBGrid1:ilavenetucret", "", "İlave Ücret"},
    {"ozluk.ffTable1:ilavenetucret", "", "İlave Ücret"},
    {"genelbilf.Label108", "", "İlave Ücret"},
    {"aylikpunajF.StringGrid1:23,0", "", "İlave"},
    {"aylikpunajF.StringGrid1:24,0", "", "İlave"},
    {"BordroFor.ilaveucretCheck", " Ücreti Dahil Et", "İlave Ücreti Dahil Et"},
    {"BordroFor.hizligir:ilave_ucret", " Ücret", "İlave Ücret"},
};
constexpr NameTarget kWorkRiskTargets[] = {
    {"ozluk.Label70", "", "İş Riski Ücreti"},
    {"genelbilf.Label84", "", "İş Riski"},
    {"aylikpunajF.StringGrid1:25,0", "", "İş Riski"},
    {"aylikpunajF.StringGrid1:26,0", "", "İş Riski"},
    {"BordroFor.isriskiCheck", " Ücreti Dahil Et", "İş Riski Ücretini Dahil Et"},
    {"BordroFor.hizligir:is_riski", "", "İş Riski"},
};

// The sheet's posting choices after the first two.
const char* const kFixedChoices[] = {"Ücret Tutarını", "Mesai Tutarını", "Yemek Ücretini", "Prim/İkramiye",
                                     "Yol Parasını", "Aile Yardımını", "Tüm Ücretini"};

// Gives nine entries: the two passed in, then the seven fixed ones, in that order.
QStringList choices(const QString& first, const QString& second)
{
    QStringList out{first, second};
    for (const char* c : kFixedChoices)
        out << QString::fromUtf8(c);
    return out;
}

// How the shipped templates spell each item in a caption (Turkish capitals, the words of a run
// of lines joined by one space), the municipal names among them.
const QRegularExpression& itemSpelling(Allowance item)
{
    // In the order of Allowance, since the item is the index. Each pattern is anchored at both
    // ends, so a run of words counts only when it is the item's name and nothing more: "YOL
    // PARASI" matches, "YOL PARASI TOPLAMI" does not.
    static const QRegularExpression spellings[] = {
        QRegularExpression(QStringLiteral("^(AİLE (YARDIMI|YARD\\.?|YRD\\.?)|A\\.H\\.Z\\.?)$")),
        QRegularExpression(QStringLiteral("^(YEMEK (YARDIMI|YRD\\.?|PARASI|BEDELİ)|İAŞ\\. ?TUT\\.)$")),
        QRegularExpression(QStringLiteral("^(YOL( PARA(SI)?)?|SERV\\. ?TUT\\.)$")),
        QRegularExpression(QStringLiteral("^(YAKACAK( PARASI)?|B\\.S\\.Y\\.Z\\.?)$")),
        QRegularExpression(QStringLiteral("^(İŞ RİSKİ( ÜCRETİ)?|LOJMAN)$")),
        QRegularExpression(QStringLiteral("^İLAV(E|\\.)( ?(ÜCRET|ÜCR\\.|ÜC\\.))?$")),
    };
    return spellings[item];
}

std::optional<Allowance> itemOf(const QString& words)
{
    // simplified() trims the ends and folds inner blanks to one space, which removes the trailing
    // space walkCaption adds after each piece.
    const QString key = TrUpperCase(words).simplified();
    for (int i = Family; i <= ExtraWage; ++i)
        if (itemSpelling(Allowance(i)).match(key).hasMatch())
            return Allowance(i);
    return std::nullopt;
}

// A caption as pieces between "/" and line breaks, each with the separator after it.
struct Piece {
    QString text;
    QString separator;
};
std::vector<Piece> pieces(const QString& caption)
{
    // Starting with one piece means an empty caption still yields one, and a leading separator
    // hangs on an empty first piece. Separators in a row collect on the same piece: "İŞ
    // RİSKİ/\nAVANS" becomes "İŞ RİSKİ" with "/\n", then "AVANS" with none. Joining texts and
    // separators in order gives the caption back unchanged.
    std::vector<Piece> out(1);
    for (const QChar c : caption) {
        if (c == u'/' || c == u'\n' || c == u'\r') {
            out.back().separator += c;
        } else {
            if (!out.back().separator.isEmpty())
                out.emplace_back();
            out.back().text += c;
        }
    }
    return out;
}

// Walks the caption: each longest run of pieces parted by line breaks only that spells an item
// is handed to `name`, which gives its new text or a null text to keep it.
QString walkCaption(const QString& caption, const std::function<QString(Allowance)>& name, bool* named = nullptr)
{
    const std::vector<Piece> p = pieces(caption);
    QString out;
    bool any = false;
    for (size_t i = 0; i < p.size();) {
        size_t end = i + 1; // one past the run
        std::optional<Allowance> item;
        // Tries ever longer runs from piece i and keeps the last that matches, so "YOL\nPARASI" is
        // taken whole although "YOL" alone already names the item. A failed try doesn't end the
        // search, since "YEMEK" matches only once "YRD." has joined it.
        for (size_t j = i + 1; j <= p.size(); ++j) {
            QString words;
            for (size_t k = i; k < j; ++k)
                words += p[k].text + u' ';
            if (const auto found = itemOf(words)) {
                item = found;
                end = j;
            }
            // The run may end at a piece followed by a slash but not reach past it, because the
            // slash parts two separate items.
            if (j < p.size() && p[j - 1].separator.contains(u'/'))
                break;
        }
        const QString replaced = item ? name(*item) : QString();
        if (item)
            any = true;
        // Null, not empty, means keep: an empty but non-null name would wipe the item from the
        // caption.
        if (!replaced.isNull()) {
            out += replaced;
        } else {
            // A kept run is written back with its inner line breaks. A replaced run loses them,
            // and in both cases the separator after the last piece is added below.
            for (size_t k = i; k + 1 < end; ++k)
                out += p[k].text + p[k].separator;
            out += p[end - 1].text;
        }
        out += p[end - 1].separator;
        i = end;
    }
    if (named)
        *named = any;
    return out;
}

// A pointer rather than a plain static object, so that resetForTests can destroy the service and
// the next instance() build a new one.
std::unique_ptr<RelabelService>& holder()
{
    static std::unique_ptr<RelabelService> s;
    return s;
}

// Keys of the form "<window>.<objectName>" name a widget; the others are parts of grids and reports.
bool isWidgetKey(const QString& component) { return !component.contains(u':'); }
} // namespace

RelabelService& RelabelService::instance()
{
    if (!holder()) {
        // The holder is filled before the names are put on, so an instance() call made meanwhile
        // would find this service and not build a second.
        holder().reset(new RelabelService);
        if (workingSettings().municipalNames)
            holder()->BaslikAyarla();
    }
    return *holder();
}

// Destroys the service together with its signal connections, so a reference obtained from
// instance() earlier must not be used afterwards.
void RelabelService::resetForTests()
{
    holder().reset();
    forgetWorkingSettings();
}

RelabelService::Texts RelabelService::textsOf(const QString& window) const
{
    // The dot belongs to the prefix, so a window whose name merely begins with the same letters
    // isn't picked up. "ozluk.Label70" is returned as "Label70".
    const QString prefix = window + u'.';
    Texts out;
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        if (it.key().startsWith(prefix))
            out.insert(it.key().mid(prefix.size()), it.value());
    return out;
}

// Nothing reaches a window until finish() runs, so a routine that sets texts must end with it.
void RelabelService::set(const QString& key, const QString& text)
{
    m_texts.insert(key, text);
    m_pending << key;
}

void RelabelService::finish()
{
    // The queue is taken over and emptied first, so texts set from within a subscriber form a
    // batch of their own.
    const QStringList keys = m_pending;
    m_pending.clear();
    QSet<QString> windows;
    for (const QString& k : keys)
        windows.insert(k.section(u'.', 0, 0));
    // Goes by index and copies the subscriber because apply may subscribe another window or
    // destroy one, which would invalidate iterators and references into the vector. A window gets
    // all its texts again, not just the changed ones.
    for (std::size_t i = 0; i < m_subscribers.size(); ++i) {
        const Subscriber s = m_subscribers[i];
        if (s.window && windows.contains(s.name))
            s.apply(textsOf(s.name));
    }
    emit changed(keys);
}

// Leaves the extra-wage name alone but overwrites the work-risk name, so a user's name for that
// item survives only if ilaveAyarla is called afterwards.
void RelabelService::BaslikAyarla()
{
    for (const AllowanceTarget& t : kAllowanceTargets)
        set(QString::fromLatin1(t.key), QString::fromUtf8(kMunicipal[t.item]));
    for (int i = Family; i <= WorkRisk; ++i)
        m_itemNames[size_t(i)] = QString::fromUtf8(kMunicipal[i]);
    for (const HeaderCells& c : kSheetCells)
        for (int row = 0; row < 2; ++row)
            set(cellKey(c.column, row), QString::fromUtf8(c.municipal[row]));
    finish();
}

void RelabelService::BaslikGeriAyarla()
{
    for (const AllowanceTarget& t : kAllowanceTargets)
        set(QString::fromLatin1(t.key), QString::fromUtf8(kStandard[t.item]));
    // The templates print their own captions again.
    for (int i = Family; i <= WorkRisk; ++i)
        m_itemNames[size_t(i)] = QString();
    for (const HeaderCells& c : kSheetCells)
        for (int row = 0; row < 2; ++row)
            set(cellKey(c.column, row), QString::fromUtf8(c.standard[row]));
    finish();
}

// Only items whose flag is set are touched. With "Prim" as the extra wage, aktarF.Label3 reads
// "Prim Ücret" and the header cells of columns 23 and 24 read "Prim".
void RelabelService::ilaveAyarla(const QString& extraWage, bool extraApplies, const QString& workRisk, bool riskApplies)
{
    if (extraApplies) {
        for (const NameTarget& t : kExtraWageTargets)
            set(QString::fromLatin1(t.key), extraWage + QString::fromUtf8(t.suffix));
        m_itemNames[ExtraWage] = extraWage;
    }
    if (riskApplies) {
        for (const NameTarget& t : kWorkRiskTargets)
            set(QString::fromLatin1(t.key), workRisk + QString::fromUtf8(t.suffix));
        m_itemNames[WorkRisk] = workRisk;
    }
    m_postingChoices = choices(extraApplies ? extraWage : QStringLiteral("İlave Ücreti"),
                               riskApplies ? workRisk : QStringLiteral("İş Riskini"));
    // This key is queued without a text, so has() stays false for it; it makes finish() notify the
    // sheet's window, and the entries themselves are read from postingChoices().
    m_pending << QStringLiteral("aylikpunajF.perscariRadio");
    finish();
}

// The flags mean the same as in ilaveAyarla, so here the false ones act; giving both routines the
// same pair covers each item once. The posting choices are rebuilt with the standard words
// whatever the flags, so the routine called last decides them.
void RelabelService::ilaveGeriAyarla(bool extraApplies, bool riskApplies)
{
    if (!extraApplies) {
        for (const NameTarget& t : kExtraWageTargets)
            if (t.standard)
                set(QString::fromLatin1(t.key), QString::fromUtf8(t.standard));
        m_itemNames[ExtraWage] = QString();
    }
    if (!riskApplies) {
        for (const NameTarget& t : kWorkRiskTargets)
            if (t.standard)
                set(QString::fromLatin1(t.key), QString::fromUtf8(t.standard));
        m_itemNames[WorkRisk] = QString();
    }
    m_postingChoices = choices(QStringLiteral("İlave Ücreti"), QStringLiteral("İş Riski Tutarını"));
    m_pending << QStringLiteral("aylikpunajF.perscariRadio");
    finish();
}

// With the municipal names on, "YEMEK\nYRD." comes back as "İaş.Tut.", without its line break. An
// item whose name is null is recognised but doesn't count as a change.
QString RelabelService::templateCaption(const QString& caption) const
{
    bool changed = false;
    const QString out = walkCaption(caption, [&](int item) {
        const QString& n = m_itemNames[size_t(item)];
        changed = changed || !n.isNull();
        return n;
    });
    return changed ? out : QString();
}

bool RelabelService::namesAnItem(const QString& caption)
{
    bool named = false;
    // Returning null for every item keeps the caption as it is; only the flag is wanted, and it is
    // set even for items without a name in force.
    walkCaption(caption, [](int) { return QString(); }, &named);
    return named;
}

void RelabelService::subscribe(QWidget* window, const Apply& apply)
{
    if (!window || !apply)
        return;
    // The object name is read once, here, so it must be set before subscribing; a later rename
    // isn't followed.
    const QString name = window->objectName();
    m_subscribers.push_back(Subscriber{window, name, apply});
    // Forget a window once it is gone.
    connect(window, &QObject::destroyed, this, [this](QObject* gone) {
        // The QPointer already reads null when destroyed is emitted, hence the isNull test. The
        // raw pointer is only compared and looked up, never dereferenced. It must leave m_byName,
        // or a new window at the same address would be taken for one already subscribed.
        std::erase_if(m_subscribers, [gone](const Subscriber& s) { return s.window.isNull() || s.window == gone; });
        m_byName.remove(gone);
    });
    apply(textsOf(name));
}

void RelabelService::subscribeByName(QWidget* window)
{
    // A second call for the same window is ignored, while subscribe() itself would add another
    // entry and run both.
    if (!window || m_byName.contains(window))
        return;
    m_byName.insert(window);
    QPointer<QWidget> w(window);
    subscribe(window, [w](const Texts& texts) {
        if (w)
            applyByName(w, texts);
    });
}

void RelabelService::applyByName(QWidget* window, const Texts& texts)
{
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (!isWidgetKey(it.key()))
            continue;
        // The key may name the window itself or a child at any depth. When nothing is found the
        // target is null, all the casts give null and the text is dropped; the same happens for
        // other kinds of widget.
        QWidget* target = window->objectName() == it.key() ? window : window->findChild<QWidget*>(it.key());
        if (auto* l = qobject_cast<QLabel*>(target))
            l->setText(it.value());
        else if (auto* b = qobject_cast<QAbstractButton*>(target))
            b->setText(it.value());
        else if (auto* g = qobject_cast<QGroupBox*>(target))
            g->setTitle(it.value());
    }
}

} // namespace velmora::shell

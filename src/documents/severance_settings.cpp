#include "documents/severance_settings.h"

#include "common/amount_text.h"
#include "common/enter_moves.h"
#include "common/number_text.h"
#include "documents/ending_store.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmora::documents {

namespace {

const char* kKindProperty = "severanceBox";

// The figures a box of each kind takes: none below 0, a day count whole.
AmountRule ruleOf(SeveranceBox kind) { return unsignedRule(std::nullopt, kind == SeveranceBox::Days); }

// The figure of a text the box takes; nullopt for a text that is no such figure.
std::optional<double> readNumber(SeveranceBox kind, const QString& text) { return amountFor(text, ruleOf(kind)); }

} // namespace

bool severanceKeyAccepted(SeveranceBox, const QString&, QChar)
{
    // Every key is kept as typed: a point, a minus, a letter or a second comma dropped would
    // leave another figure than the one typed ("1.5" as 15); the box's rule refuses what is no
    // figure of it, by its caption.
    return true;
}

QString severanceEnterText(SeveranceBox kind, const QString& text)
{
    // A text that is no figure stays as it is: the box never shows another figure than it holds.
    const std::optional<double> v = readNumber(kind, text);
    if (!v)
        return text;
    if (*v == 0)
        return {};
    return formatNumber(*v, kind == SeveranceBox::Amount ? QStringLiteral("#.00") : QStringLiteral("#"));
}

QString severanceLeaveText(SeveranceBox kind, const QString& text)
{
    const std::optional<double> v = readNumber(kind, text);
    return kind == SeveranceBox::Amount && v ? formatNumber(*v, QStringLiteral("#,###.00")) : text;
}

SeveranceSettingsBox::SeveranceSettingsBox(QWidget* parent) : QGroupBox(QStringLiteral("Kıdem Tazminatı Ayarları"), parent)
{
    setObjectName(QStringLiteral("KidemAyarGroup"));
    auto* grid = new QGridLayout(this);
    const auto label = [this, grid](const QString& text, int row, int column) {
        grid->addWidget(new QLabel(text, this), row, column);
    };
    m_bonus = addBox("IkramiyeTutarEdit", QStringLiteral("0,00"), SeveranceBox::Amount, QStringLiteral("İkramiye Tutar"));
    m_bonusCount = addBox("IkramiyeAdetiEdit", QStringLiteral("0"), SeveranceBox::Count, QStringLiteral("İkramiye Adeti"));
    m_meal = addBox("YemekBedeliEdit", QStringLiteral("0,00"), SeveranceBox::Amount, QStringLiteral("Yemek Bedeli"));
    m_mealDays = addBox("YemekGunEdit", QStringLiteral("0"), SeveranceBox::Days, QStringLiteral("Yemek Bedeli Gün"));
    m_otherName = new QLineEdit(QStringLiteral("Diğer İlave"), this);
    m_otherName->setObjectName(QStringLiteral("DigerIlaveAdiEdit"));
    m_other = addBox("DigerIlaveEdit", QStringLiteral("0,00"), SeveranceBox::Amount, QStringLiteral("Diğer İlave"));
    m_otherDays = addBox("DigerIlaveGunEdit", QStringLiteral("0"), SeveranceBox::Days, QStringLiteral("Diğer İlave Gün"));
    m_missing = addBox("EksikGunleriEdit", QStringLiteral("0"), SeveranceBox::Days, QStringLiteral("Eksik Günleri"));

    label(QStringLiteral("İkramiye Tutar"), 0, 0);
    grid->addWidget(m_bonus, 0, 1);
    label(QStringLiteral("Adeti"), 0, 2);
    grid->addWidget(m_bonusCount, 0, 3);
    label(QStringLiteral("Yemek Bedeli"), 1, 0);
    grid->addWidget(m_meal, 1, 1);
    label(QStringLiteral("Gün"), 1, 2);
    grid->addWidget(m_mealDays, 1, 3);
    grid->addWidget(m_otherName, 2, 0);
    grid->addWidget(m_other, 2, 1);
    label(QStringLiteral("Gün"), 2, 2);
    grid->addWidget(m_otherDays, 2, 3);
    label(QStringLiteral("Eksik Günleri\n(Kıdem/İhbar)"), 3, 0);
    grid->addWidget(m_missing, 3, 1);

    auto* fromPayroll = new QPushButton(QStringLiteral("Bordro'dan Eksik Gün Bul"), this);
    fromPayroll->setObjectName(QStringLiteral("PuantajdanEksikGunButton"));
    auto* fromLeave = new QPushButton(QStringLiteral("Günlük İzin'den Eksik Gün Bul"), this);
    fromLeave->setObjectName(QStringLiteral("GunlukIzindenEksikGunButton"));
    grid->addWidget(fromPayroll, 4, 0, 1, 2);
    grid->addWidget(fromLeave, 4, 2, 1, 2);
    connect(fromPayroll, &QPushButton::clicked, this, &SeveranceSettingsBox::missingDaysFromPayroll);
    connect(fromLeave, &QPushButton::clicked, this, &SeveranceSettingsBox::missingDaysFromDailyLeave);
}

QLineEdit* SeveranceSettingsBox::addBox(const char* name, const QString& text, SeveranceBox kind, const QString& caption)
{
    auto* e = new QLineEdit(text, this);
    e->setObjectName(QString::fromLatin1(name));
    markAmountEntry(e, caption, ruleOf(kind));
    e->setProperty(kKindProperty, int(kind));
    e->setAlignment(Qt::AlignRight);
    e->installEventFilter(this);
    enterMovesOn(e); // Enter moves to the next control, Shift+Enter to the previous one
    return e;
}

SeveranceBox SeveranceSettingsBox::kindOf(QObject* box) const
{
    return SeveranceBox(box->property(kKindProperty).toInt());
}

bool SeveranceSettingsBox::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || !box->property(kKindProperty).isValid())
        return QGroupBox::eventFilter(watched, event);
    const SeveranceBox kind = kindOf(box);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace)
            return false;
        const QString typed = key->text();
        // Movement and editing keys carry no text and keep working; so do the shortcuts (Ctrl+A
        // selects the box's text, Ctrl+V pastes), whatever text the keyboard gives them.
        if (typed.isEmpty() || !typed.at(0).isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        QString after = box->text();
        if (box->hasSelectedText())
            after.remove(box->selectionStart(), box->selectedText().size());
        return !severanceKeyAccepted(kind, after, typed.at(0));
    }
    if (event->type() == QEvent::FocusIn)
        box->setText(severanceEnterText(kind, box->text()));
    else if (event->type() == QEvent::FocusOut)
        box->setText(severanceLeaveText(kind, box->text()));
    return QGroupBox::eventFilter(watched, event);
}

bool SeveranceSettingsBox::readable() const
{
    return amountEntriesReadable({m_bonus, m_bonusCount, m_meal, m_mealDays, m_other, m_otherDays, m_missing});
}

SeveranceSettings SeveranceSettingsBox::settings() const
{
    const auto number = [this](QLineEdit* box) { return readNumber(kindOf(box), box->text()).value_or(0); };
    SeveranceSettings s;
    s.bonusAmount = number(m_bonus);
    s.bonusCount = number(m_bonusCount);
    s.mealAmount = number(m_meal);
    s.mealDays = number(m_mealDays);
    s.otherName = m_otherName->text();
    s.otherAmount = number(m_other);
    s.otherDays = number(m_otherDays);
    s.missingDays = number(m_missing);
    s.missingDaysText = m_missing->text();
    return s;
}

void SeveranceSettingsBox::missingDaysFromPayroll()
{
    m_missing->setText(numberText(documents::missingDaysFromPayroll(m_company, person())));
}

void SeveranceSettingsBox::missingDaysFromDailyLeave()
{
    m_missing->setText(numberText(documents::missingDaysFromDailyLeave(m_leaveSource ? m_leaveSource() : m_leave, person())));
}

} // namespace velmora::documents

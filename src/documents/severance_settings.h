#pragma once
#include "documents/severance.h"

#include <QGroupBox>
#include <QSqlDatabase>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;

namespace velmora::documents {

// The kinds of box in "Kıdem Tazminatı Ayarları" and their typing rules.
enum class SeveranceBox {
    Amount, // an amount: digits, backspace and one decimal comma; "#.00" while typed, "#,###.00" after
    Count,  // the bonus count: typed as an amount, shown as a whole number while typed
    Days,   // a day count: digits and backspace; a whole number while typed
};

// Whether a typed character goes into a box holding `text` (backspace is "\b"): every key does,
// kept as typed for the box's rule to refuse by its caption what is no figure of it.
bool severanceKeyAccepted(SeveranceBox kind, const QString& text, QChar key);
// The text a box shows when it is entered (a zero value empty) and when it is left.
QString severanceEnterText(SeveranceBox kind, const QString& text);
QString severanceLeaveText(SeveranceBox kind, const QString& text);

// The group "Kıdem Tazminatı Ayarları" of the documents tab: the extras and missing days of
// the severance and notice computations, with the two missing-day finders. Its values are kept
// only while the program runs.
class SeveranceSettingsBox : public QGroupBox {
    Q_OBJECT
public:
    explicit SeveranceSettingsBox(QWidget* parent = nullptr);

    // Whether every box holds a figure it takes; else the message for the first that does not
    // (its text stays) and false. Ask it before settings().
    bool readable() const;
    // The boxes read as numbers (empty text is 0).
    SeveranceSettings settings() const;

    // The person whose missing days the finders look up, and the files they read.
    void setPerson(const QString& pkod) { m_pkod = pkod; }
    void setDatabases(const QSqlDatabase& company, const QSqlDatabase& leave)
    {
        m_company = company;
        m_leave = leave;
    }
    // The same, asked at each click: the card's current person and the leave file open now, so a
    // finder never reads the person of an earlier computation or a file not yet opened.
    void setSources(std::function<QString()> person, std::function<QSqlDatabase()> leave)
    {
        m_personSource = std::move(person);
        m_leaveSource = std::move(leave);
    }

    // "Bordro'dan Eksik Gün Bul" and "Günlük İzin'den Eksik Gün Bul".
    void missingDaysFromPayroll();
    void missingDaysFromDailyLeave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addBox(const char* name, const QString& text, SeveranceBox kind, const QString& caption);
    SeveranceBox kindOf(QObject* box) const;

    QLineEdit* m_bonus = nullptr;
    QLineEdit* m_bonusCount = nullptr;
    QLineEdit* m_meal = nullptr;
    QLineEdit* m_mealDays = nullptr;
    QLineEdit* m_otherName = nullptr;
    QLineEdit* m_other = nullptr;
    QLineEdit* m_otherDays = nullptr;
    QLineEdit* m_missing = nullptr;
    QString person() const { return m_personSource ? m_personSource() : m_pkod; }
    QString m_pkod;
    QSqlDatabase m_company;
    QSqlDatabase m_leave;
    std::function<QString()> m_personSource;
    std::function<QSqlDatabase()> m_leaveSource;
};

} // namespace velmora::documents

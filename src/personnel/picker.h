#pragma once
#include <QSqlRecord>
#include <QString>
#include <functional>

namespace velmora {

// The callers of the personnel picker, by the names they are known by.
namespace pickmode {
inline const QString ManualMovement = QStringLiteral("carihareket");
inline const QString Advance = QStringLiteral("avans");
inline const QString LeavePay = QStringLiteral("izinucret");
inline const QString Union = QStringLiteral("sendika");
inline const QString SinglePayroll = QStringLiteral("TekBordroHesap");
inline const QString SingleSheet = QStringLiteral("TekPuantajHesap");
} // namespace pickmode

// Routes a person picked from the shared list back to the window that asked for it. The
// asking window names itself and hands over what to do with the pick; nobody compares mode
// texts. With no window waiting the default route (the personnel card) gets the pick.
class PersonnelPicker {
public:
    // Writes the picked person (a row of the shared list) into the asking window and shows it.
    using Route = std::function<void(const QSqlRecord& person)>;

    // A window waits for a pick; a later ask replaces an earlier one.
    void ask(const QString& mode, Route route);
    // Nobody waits any more (the list window was hidden).
    void cancel();
    bool waiting() const { return static_cast<bool>(m_route); }
    QString mode() const { return m_mode; }

    void setDefaultRoute(Route route) { m_default = std::move(route); }

    // Hands the person to the waiting window (or the default route) and forgets the asker.
    // Returns the mode that received it, empty for the default route.
    QString pick(const QSqlRecord& person);

private:
    QString m_mode;
    Route m_route;
    Route m_default;
};

} // namespace velmora

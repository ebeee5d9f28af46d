#pragma once
#include <QString>
#include <QStringList>

namespace velmora::leave {

inline constexpr const char* kMsgReasonExists = "Bu izin şekli mevcut!";
inline constexpr const char* kMsgDeleteReason = "Kaydı silmek istediğinize eminmisiniz?";

// The leave reasons list `izinSekli.ods` under the data root (Windows-1254, CRLF), written
// at its first change; until then the six default reasons.
QString reasonsFile();
const QStringList& defaultReasons();

// The SGK missing-day reason code (two digits, as the declaration takes it) that a leave of this
// reason brings: unpaid leave "21", sickness "01", absence "15", a discipline penalty "03",
// any other reason "13" (other). Read by words in any case, so a reason the clerk added
// ("Ücretsiz Doğum İzni", "Sağlık Raporu") brings its own code too.
QString sgkMissingDayCode(const QString& reason);

class LeaveReasons {
public:
    explicit LeaveReasons(QString path = reasonsFile());
    const QStringList& items() const { return m_items; }
    void load();
    // Appends a reason and writes the file; a reason already listed (in any case) gives
    // kMsgReasonExists and nothing is written. An empty text does nothing. True when added.
    bool add(const QString& text);
    // Removes the item and writes the file (an index outside the list removes nothing but
    // still writes). False when the file could not be written.
    bool removeAt(int index);

private:
    bool write();
    QString m_path;
    QStringList m_items;
};

} // namespace velmora::leave

/*
 * Keeps the list of leave reasons in memory and in a file, and reads a two-digit code out of a
 * reason's words. The constructor loads the list; add() and removeAt() then change it in memory,
 * write the whole list out, and put the old one back when the write fails, so memory and file stay
 * in step. The code lookup does not use the list: it depends only on the text it is given.
 */
#include "leave/leave_reasons.h"

#include "common/list_file.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/turkish_text.h"

#include <QFileInfo>

namespace velmora::leave {

QString reasonsFile() { return Paths::data(QStringLiteral("izinSekli.ods")); }

const QStringList& defaultReasons()
{
    // The annual leave sorts missing days by the first six exact texts; the two common
    // reasons of a register come with them.
    static const QStringList d{QStringLiteral("Hastalık"),    QStringLiteral("Askerlik"),
                               QStringLiteral("Zorunluluk Hali"), QStringLiteral("Devamsızlık"),
                               QStringLiteral("Hizmete Ara Verme"), QStringLiteral("Diğer Nedenler"),
                               QStringLiteral("Ücretsiz İzin"), QStringLiteral("Yıllık İzin")};
    return d;
}

QString sgkMissingDayCode(const QString& reason)
{
    const QString r = TrLowerCase(reason.simplified());
    const auto has = [&r](const char* word) { return r.contains(TrLowerCase(QString::fromUtf8(word))); };
    // Unpaid is tested first because its reasons can hold words of the later tests. "Ücretsiz
    // Doğum İzni" becomes "ücretsiz doğum izni" and gives "19", while plain "Ücretsiz İzin" meets
    // none of the inner words and gives "21".
    if (has("ücretsiz")) {
        if (has("doğum"))
            return QStringLiteral("19");
        if (has("yol"))
            return QStringLiteral("20");
        if (has("pandemi"))
            return QStringLiteral("28");
        return QStringLiteral("21");
    }
    if (has("hastalık") || has("istirahat") || has("rapor"))
        return QStringLiteral("01");
    if (has("devamsız"))
        return QStringLiteral("15");
    if (has("disiplin"))
        return QStringLiteral("03");
    return QStringLiteral("13");
}

LeaveReasons::LeaveReasons(QString path) : m_path(std::move(path)) { load(); }

void LeaveReasons::load()
{
    // The defaults stand in only while the file does not exist; they are not merged into a list
    // read from it.
    m_items = QFileInfo::exists(m_path) ? readListFile(m_path) : defaultReasons();
}

bool LeaveReasons::add(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QString& item : m_items)
        if (TrLowerCase(item) == TrLowerCase(text)) {
            prompter().info(QString::fromUtf8(kMsgReasonExists));
            return false;
        }
    // A list the file could not take is not kept either: the boxes show what the next start finds.
    const QStringList before = m_items;
    m_items << text;
    if (!write()) {
        m_items = before;
        return false;
    }
    return true;
}

bool LeaveReasons::removeAt(int index)
{
    const QStringList before = m_items;
    if (index >= 0 && index < m_items.size())
        m_items.removeAt(index);
    if (!write()) {
        m_items = before;
        return false;
    }
    return true;
}

bool LeaveReasons::write()
{
    QString error;
    if (!writeListFile(m_path, m_items, &error, QStringLiteral("İzin Nedeni"))) {
        prompter().error(error);
        return false;
    }
    return true;
}

} // namespace velmora::leave

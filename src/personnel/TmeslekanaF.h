#pragma once
#include "personnel/profession.h"

#include <QSqlDatabase>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace velmora {

// The profession window `meslekanaF`: searches the national list of profession codes and,
// opened from the personnel card, writes the chosen code and name into the card's person.
class TmeslekanaF : public QWidget {
    Q_OBJECT
public:
    // Writes code and name into the card's current person (left unsaved); false when the card
    // holds no person.
    using CardWriter = std::function<bool(const QString& code, const QString& name)>;

    explicit TmeslekanaF(QSqlDatabase db, QWidget* parent = nullptr);

    // From the card: the search emptied, the list on the person's code, picks go to `writer`.
    void openForCard(const QString& currentCode, CardWriter writer);
    // From the task bar: browsing only.
    void openFromMainWindow();
    QString mode() const { return m_mode; }
    // The professions the window offers, by code (none while the list's file is not open).
    QList<Profession> professions() const { return m_db.isOpen() ? m_list.all() : QList<Profession>(); }

    void ARA();
    void YeniArama();
    void SEC();
    void sortBy(int column);
    QTableView* grid() const { return m_grid; }
    int rowCount() const;

private:
    void buildUi();
    void load();
    void showRows(const QList<Profession>& rows);
    Profession current() const;
    Connective connective() const;

    ProfessionList m_list;
    QSqlDatabase m_db;
    QString m_mode;
    CardWriter m_writer;
    QList<Profession> m_all;
    QString m_orderField = QStringLiteral("meslek_kodu");
    bool m_descending = false;
    bool m_filtered = false;
    QLineEdit* m_word1 = nullptr;
    QLineEdit* m_word2 = nullptr;
    QRadioButton* m_and = nullptr;
    QRadioButton* m_or = nullptr;
    QCheckBox* m_auto = nullptr;
    QTableView* m_grid = nullptr;
    QStandardItemModel* m_model = nullptr;
};

inline constexpr const char* kMsgUpdateProfessions =
    "Bu işlem SGK/İşkur meslek kodlarını güncelleyecektir!\n\rDevam etmek istiyormusunuz?";

} // namespace velmora

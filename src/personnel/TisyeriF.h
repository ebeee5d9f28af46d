#pragma once
#include "personnel/workplace.h"

#include <QHash>
#include <QSqlDatabase>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;

namespace velmora {

class EditedRecord;

// The workplaces window `isyeriF`: the rows of `isyeri`, their SGK number parts and the
// e-declaration logins of each workplace.
class TisyeriF : public QWidget {
    Q_OBJECT
public:
    explicit TisyeriF(QSqlDatabase db, QWidget* parent = nullptr);

    void refresh();
    // "Yeni Ekle", "Sakla", "Vazgeç", "İşyeri Sil".
    void YeniEkle();
    void Sakla();
    void Vazgec();
    void IsyeriSil();
    // "Personel'lerini Başka Firmaya Kopyala".
    void PersonelKopyala();

    bool isEditing() const;
    QTableView* grid() const { return m_grid; }
    // The edit of a field (the field name is its object name).
    QWidget* editor(const QString& field) const { return m_editors.value(field); }

    // The SGK login steps run for one workplace (argument: its name), in button order.
    static const QStringList& sgkLoginHooks();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildUi();
    void showRow(int bid);
    QVariantMap editedRow() const;
    QString currentName() const;
    void setValue(const QString& field, const QVariant& v);

    WorkplaceStore m_store;
    QSqlDatabase m_db;
    QHash<QString, QWidget*> m_editors;
    // The number boxes and the fields of a width, read at the save: a text they do not take is
    // never stored.
    QList<const QWidget*> m_checkedBoxes;
    QTableView* m_grid = nullptr;
    QSqlQueryModel* m_model = nullptr;
    QList<QPushButton*> m_sgkButtons;
    QPushButton* m_copy = nullptr;
    int m_bid = 0;
    EditedRecord* m_record = nullptr; // the workplace corrected and whether it was edited
    bool m_loading = false;
};

inline constexpr const char* kMsgCopyWorkplacePersonnel =
    "Bütün personel kayıtları çıkacak ekranda seçeceğiniz firmaya aktarılacaktır.\n\rBu aktarımın geri dönüşü "
    "olmayacaktır. Devam edilsinmi?";

} // namespace velmora

#pragma once
#include "common/loaded_rows.h"
#include "personnel/definitions_schema.h"
#include "personnel/union_dues.h"

#include <QHash>
#include <QSqlDatabase>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QSqlQueryModel;
class QTableView;

namespace velmora {

class TozlukraporF;
class EditedRecord;

// The unions window `sendikaF`: the company's unions with their default due rules, and the
// members with each one's own rule, picked from the shared personnel list.
class TsendikaF : public QWidget {
    Q_OBJECT
public:
    TsendikaF(QSqlDatabase db, TozlukraporF* personnelList, QWidget* parent = nullptr);

    void refresh();
    // Union list: "Yeni Ekle", "Kaydet", "Sil / Vazgeç".
    void SendikaYeni();
    void SendikaKaydet();
    void SendikaSil();
    // The union of a `sid` shown for correcting, as a click on its row does.
    void openUnion(int sid);
    // Member list: "Yeni Ekle" (the pick), the fill from the left grid or a person record,
    // the copy of the current union's rule, "Kaydet", "Satır Sil".
    void UyeYeni();
    void fillPerson(const QSqlRecord& person);
    void copyUnionRule();
    void UyeKaydet();
    void UyeSil();

    QTableView* unionGrid() const { return m_unionGrid; }
    QTableView* memberGrid() const { return m_memberGrid; }
    QLineEdit* memberBox(const QString& name) const { return m_memberBoxes.value(name); }
    QWidget* unionEditor(const QString& field) const { return m_unionEditors.value(field); }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void showUnion(int row);
    void clearMemberBoxes();

    UnionStore m_store;
    // The member rows as the window loaded them (by personnel code).
    LoadedRows m_loadedMembers{unionMemberTable()};
    QSqlDatabase m_db;
    TozlukraporF* m_personnel;
    QHash<QString, QWidget*> m_unionEditors;
    QHash<QString, QLineEdit*> m_memberBoxes;
    QTableView* m_unionGrid = nullptr;
    QTableView* m_memberGrid = nullptr;
    QTableView* m_people = nullptr;
    QSqlQueryModel* m_unions = nullptr;
    QSqlQueryModel* m_members = nullptr;
    int m_sid = 0;
    EditedRecord* m_record = nullptr;
    // A union row being typed (new, or a shown row changed) and not yet saved.
    bool m_editing = false;
    bool m_showing = false;
};

} // namespace velmora

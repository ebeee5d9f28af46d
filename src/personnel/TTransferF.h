#pragma once
#include "personnel/transfer.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QDateEdit;
class QSqlQueryModel;
class QTableView;

namespace velmora {

class ScopedDatabase;

// The transfer window `TransferF`: lists the personnel of another company's file chosen on
// disk, by hire and exit dates. The file is only read.
class TTransferF : public QWidget {
    Q_OBJECT
public:
    explicit TTransferF(QWidget* parent = nullptr);
    ~TTransferF() override;

    // The opening item: the range becomes the working month.
    void setRange(const QDate& first, const QDate& last);
    // "Listeyi Al": a file chosen in the dialog, then listed.
    void ListeAlButClick();
    // The chosen file: connected and listed; false (after a message) when it cannot be.
    bool listFile(const QString& path);
    bool DigerFirmaBaglan();
    void ListeOlustur();
    TransferOptions options() const;
    QTableView* grid() const { return m_grid; }
    int rowCount() const;

private:
    QString m_file;
    std::unique_ptr<ScopedDatabase> m_other;
    QDateEdit* m_first = nullptr;
    QDateEdit* m_last = nullptr;
    QCheckBox* m_hired = nullptr;
    QCheckBox* m_left = nullptr;
    QCheckBox* m_noLeavers = nullptr;
    QTableView* m_grid = nullptr;
    QSqlQueryModel* m_model = nullptr;
};

} // namespace velmora

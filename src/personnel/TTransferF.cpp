/*
 * Fills a grid with the personnel of a company file picked on disk, filtered by the dates and
 * check boxes. A path goes from the file dialog through listFile(), which keeps it, to
 * DigerFirmaBaglan(), which opens the file, and on to ListeOlustur(), which queries it and
 * arranges the columns. The model reads through the open database, so it must let go of its rows
 * before that database is replaced or destroyed.
 */
#include "personnel/TTransferF.h"

#include "common/date_box.h"
#include "common/database.h"
#include "common/fetch_rows.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "personnel/personnel_list.h"
#include "personnel/personnel_list_grid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

TTransferF::TTransferF(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TransferF"));
    setWindowTitle(QStringLiteral("Velmora - Bilgi Transferi"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* dates = new QFormLayout;
    // Both dates stand at today until setRange() gives others; options() reads them only when a
    // list is made.
    m_first = new DateBox(QDate::currentDate(), this);
    m_first->setObjectName(QStringLiteral("ilkDate"));
    m_last = new DateBox(QDate::currentDate(), this);
    m_last->setObjectName(QStringLiteral("sonDate"));
    for (QDateEdit* d : {m_first, m_last}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    dates->addRow(QStringLiteral("Transfer İlk Tarih"), m_first);
    dates->addRow(QStringLiteral("Transfer Son Tarih"), m_last);
    top->addLayout(dates);
    auto* boxes = new QVBoxLayout;
    m_hired = new QCheckBox(QStringLiteral("İşe Girenler Olsun"), this);
    m_hired->setObjectName(QStringLiteral("GirenlerCheck"));
    m_left = new QCheckBox(QStringLiteral("İşten Çıkanlar Olsun"), this);
    m_left->setObjectName(QStringLiteral("CikanlarCheck"));
    m_noLeavers = new QCheckBox(QStringLiteral("İşten Çıkanlar Olmasın"), this);
    m_noLeavers->setObjectName(QStringLiteral("CikanlarOlmasinCheck"));
    m_hired->setChecked(true);
    m_left->setChecked(true);
    for (QCheckBox* c : {m_hired, m_left, m_noLeavers})
        boxes->addWidget(c);
    top->addLayout(boxes);
    auto* take = new QPushButton(QStringLiteral("Listeyi Al"), this);
    take->setObjectName(QStringLiteral("ListeAlBut"));
    connect(take, &QPushButton::clicked, this, &TTransferF::ListeAlButClick);
    top->addWidget(take);
    // Copying the listed persons into the open company is not done here: these stay inert.
    auto* send = new QPushButton(QStringLiteral("Listeyi Transfer Et"), this);
    send->setEnabled(false);
    auto* tcCheck = new QCheckBox(QStringLiteral("TC No Kontrollü Giriş Yap"), this);
    tcCheck->setChecked(true);
    tcCheck->setEnabled(false);
    auto* code = new QFormLayout;
    for (const char* label : {"Kodu İlk Harfleri", "Kodu Başlama Sayısı", "Kodu Uzunluk"}) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        e->setEnabled(false);
        code->addRow(QString::fromUtf8(label), e);
    }
    top->addWidget(send);
    top->addWidget(tcCheck);
    top->addLayout(code);
    top->addStretch();
    outer->addLayout(top);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DigerGrid"));
    m_model = new QSqlQueryModel(this);
    m_grid->setModel(m_model);
    setupListGrid(m_grid);
    outer->addWidget(m_grid, 1);
}

// Members such as m_other are destroyed before QWidget deletes its children, so without this
// explicit delete the model would outlive its database. A child deleted early leaves its parent's
// child list by itself.
TTransferF::~TTransferF()
{
    // The rows go before the file they were read from.
    delete m_model;
}

void TTransferF::setRange(const QDate& first, const QDate& last)
{
    m_first->setDate(first);
    m_last->setDate(last);
}

TransferOptions TTransferF::options() const
{
    // Positional: the order must match the fields of TransferOptions. The three flags share a
    // type, as do the two dates, so a swap would still compile.
    return {m_hired->isChecked(), m_left->isChecked(), m_noLeavers->isChecked(), m_first->date(), m_last->date()};
}

void TTransferF::ListeAlButClick()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Transfer Dosyası Aç"), Paths::data(QStringLiteral("Data")),
                                                      QStringLiteral("Veritabanı Dosyası (*.db)"));
    if (path.isEmpty())
        return;
    listFile(path);
}

bool TTransferF::listFile(const QString& path)
{
    // Kept before connecting, since DigerFirmaBaglan() takes its path from here.
    m_file = path;
    if (!DigerFirmaBaglan())
        return false;
    ListeOlustur();
    return true;
}

bool TTransferF::DigerFirmaBaglan()
{
    // The order matters: the empty query drops the model's hold on the old connection, then the
    // connection goes. A refused path therefore leaves no rows of the previous file on show.
    m_model->setQuery(QSqlQuery());
    m_other.reset();
    if (m_file.isEmpty()) {
        prompter().info(QString::fromUtf8(kMsgChooseTransferFile));
        return false;
    }
    if (!QFileInfo(m_file).isFile()) {
        prompter().info(u'"' + m_file + u'"' + QString::fromUtf8(kMsgTransferFileMissing));
        return false;
    }
    // Opened as it is: another company's file gets no tables from us.
    m_other = std::make_unique<ScopedDatabase>(m_file);
    return true;
}

void TTransferF::ListeOlustur()
{
    if (!m_other)
        return;
    const SqlText t = transferListSql(options());
    m_model->setQuery(exec(m_other->db(), t.sql, t.values));
    // A QSqlQueryModel may load a long result in batches; the rest is fetched here so that
    // rowCount() covers the whole list.
    fetchAllRows(*m_model);
    const QStringList shown{QStringLiteral("perno"), QStringLiteral("pkod"), QStringLiteral("adi"),
                            QStringLiteral("soyadi"), QStringLiteral("giris_tarihi"), QStringLiteral("cikis_tarihi"),
                            QStringLiteral("isyeri"), QStringLiteral("calistigi_bolum"), QStringLiteral("gorevi"),
                            QStringLiteral("tckimlik")};
    const QSqlRecord r = m_model->record();
    for (int k = 0; k < r.count(); ++k) {
        m_grid->setColumnHidden(k, !shown.contains(r.fieldName(k)));
        m_model->setHeaderData(k, Qt::Horizontal, personnelFieldTitle(r.fieldName(k)));
    }
    // moveSection() works on visual positions, which shift with the moves, hence visualIndex() on
    // each pass. With perno at column 3 and pkod at 0, the first pass moves 3 to 0; pkod then
    // stands at 1, already its place. A name the query lacks gives -1 and is passed over.
    for (int k = 0; k < shown.size(); ++k)
        if (const int at = r.indexOf(shown[k]); at >= 0)
            m_grid->horizontalHeader()->moveSection(m_grid->horizontalHeader()->visualIndex(at), k);
}

int TTransferF::rowCount() const
{
    return m_model->rowCount();
}

} // namespace velmora

#include "personnel/card_list_panel.h"

#include "common/enter_moves.h"
#include "common/list_search.h"
#include "common/prompter.h"
#include "common/widget_helpers.h"
#include "personnel/personnel_list.h"
#include "personnel/personnel_list_grid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {
// The list beside the card follows the card's person (after "Sakla", a move, a reload) up and
// down only: the columns the clerk scrolled to stay. Moves made in the grid itself scroll it.
class SideStillView : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        if (hasFocus()) {
            QTableView::currentChanged(current, previous);
            return;
        }
        const int x = horizontalScrollBar()->value();
        QTableView::currentChanged(current, previous);
        horizontalScrollBar()->setValue(x);
    }
};

// The list panel's columns: code, full name, hiring and exit date.
const QStringList kListPanelFields{QStringLiteral("pkod"), QStringLiteral("adsoyad"), QStringLiteral("giris_tarihi"),
                                   QStringLiteral("cikis_tarihi")};

bool isTurkishLetter(const QString& t)
{
    static const QString extra = QStringLiteral("ÇĞÖÜİŞçğöüış");
    if (t.size() != 1)
        return false;
    const QChar c = t.front();
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || extra.contains(c);
}

} // namespace

CardListPanel::CardListPanel(QWidget* parent) : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("PERSONEL LİSTESİ"), this));
    auto* searchRow = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("araEdit"));
    auto* find = namedButton(QStringLiteral("Ara"), QStringLiteral("araBtn"), this);
    searchRow->addWidget(m_search);
    searchRow->addWidget(find);
    v->addLayout(searchRow);
    m_grid = new SideStillView(this);
    m_grid->setObjectName(QStringLiteral("ozlukizle"));
    setupPersonnelListGrid(m_grid);
    enterMovesInGrid(m_grid);
    m_grid->installEventFilter(this);
    v->addWidget(m_grid, 1);
    m_bySurname = new QCheckBox(QStringLiteral("Soyadına Göre Sırala"), this);
    m_byCode = new QCheckBox(QStringLiteral("Koduna Göre Sırala"), this);
    m_bySurname->setObjectName(QStringLiteral("soyadaGoreCheck"));
    m_byCode->setObjectName(QStringLiteral("kodaGoreCheck"));
    v->addWidget(m_bySurname);
    v->addWidget(m_byCode);

    // The two order boxes exclude each other; the change one makes to the other runs nothing.
    const auto sortBox = [this](QCheckBox* self, QCheckBox* other, const char* message) {
        connect(self, &QCheckBox::clicked, this, [this, other, message](bool on) {
            if (on) {
                QSignalBlocker block(other);
                other->setChecked(false);
                prompter().info(QString::fromUtf8(message));
            }
            emit orderBoxClicked();
        });
    };
    sortBox(m_bySurname, m_byCode, "Kayıtlı personel listesi soyadına göre sıralanacaktır!");
    sortBox(m_byCode, m_bySurname, "Kayıtlı personel listesi koduna göre sıralanacaktır!");

    connect(find, &QPushButton::clicked, this, &CardListPanel::findByName);
    // The list's current row is the card's person: a click, a double click or a move with the
    // keys in this list loads the person it lands on.
    connect(m_grid, &QTableView::doubleClicked, this, &CardListPanel::pickCurrent);
    connect(m_grid, &QTableView::clicked, this, &CardListPanel::pickCurrent);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &CardListPanel::titleClicked);
}

bool CardListPanel::bySurname() const { return m_bySurname->isChecked(); }
bool CardListPanel::byCode() const { return m_byCode->isChecked(); }

void CardListPanel::attach(PersonnelList* list)
{
    if (list == m_list)
        return;
    m_list = list;
    if (!m_list)
        return;
    m_list->bind(m_grid);
    connect(m_list, &PersonnelList::reloaded, this, &CardListPanel::applyColumns);
    // Moves made in this list by the clerk (clicks, keys); moves made elsewhere (the card,
    // other windows sharing the list) do not move the card.
    m_list->onPicked(m_grid, [this](int) { pickCurrent(); });
    applyColumns();
}

void CardListPanel::findByName()
{
    if (!m_list)
        return;
    int row = m_list->currentRow();
    if (findNextByName(*m_list->model(), row, {m_list->column(QStringLiteral("adi")), m_list->column(QStringLiteral("soyadi"))},
                       m_search->text())) {
        m_list->setCurrentRow(row);
        pickCurrent();
    }
}

void CardListPanel::letterTyped(const QString& letter)
{
    if (!m_list)
        return;
    int row = m_list->currentRow();
    const QString field = bySurname() ? QStringLiteral("soyadi") : QStringLiteral("adi");
    if (findNextByInitial(*m_list->model(), row, m_list->column(field), letter)) {
        m_list->setCurrentRow(row);
        pickCurrent();
    }
}

void CardListPanel::applyColumns()
{
    if (!m_list)
        return;
    QHeaderView* header = m_grid->horizontalHeader();
    for (int k = 0; k < m_list->model()->columnCount(); ++k)
        m_grid->setColumnHidden(k, !kListPanelFields.contains(m_list->model()->record().fieldName(k)));
    // The full name stands right after the code.
    const int code = m_list->column(QStringLiteral("pkod"));
    const int name = m_list->column(QStringLiteral("adsoyad"));
    if (code >= 0 && name >= 0 && header->visualIndex(name) != header->visualIndex(code) + 1)
        header->moveSection(header->visualIndex(name), header->visualIndex(code) + 1);
    if (code >= 0 && name >= 0) {
        header->resizeSection(code, 70);
        header->resizeSection(name, 160);
    }
}

bool CardListPanel::typeLetter(const QString& text)
{
    if (!isTurkishLetter(text))
        return false;
    letterTyped(text);
    return true;
}

void CardListPanel::pickCurrent()
{
    if (m_list && m_list->currentRow() >= 0)
        emit personPicked(m_list->currentValue(QStringLiteral("pid")).toInt());
}

bool CardListPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && typeLetter(key->text()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora

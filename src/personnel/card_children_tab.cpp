/*
 * Lays out the spouse fields, the child counters and the children's grid of the personnel card.
 * The single fields are made by the CardFields passed in, while the grid is filled from outside
 * through showChildren and is not editable. The buttons are only created here: the owner connects
 * them and uses chosen to learn which child a click is meant for.
 */
#include "personnel/card_children_tab.h"

#include "common/enter_moves.h"
#include "common/widget_helpers.h"
#include "personnel/card_fields.h"
#include "personnel/card_tabs.h"

#include <QFormLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

// The first text of each editor call is the field key and need not match the caption: the spouse's
// identity number is under cocuk2_adi and the count of children aged 6 under cocuk3_adi. Renaming
// a key to suit its caption would point the box at another field.
ChildrenTab::ChildrenTab(CardFields& fields, QWidget* parent) : QWidget(parent)
{
    using Kind = CardFields::Kind;
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Eşinin Adı"), fields.editor({"es_adi", "Eşinin Adı"}, this));
    form->addRow(QStringLiteral("Eşinin TC Kimlik"), fields.editor({"cocuk2_adi", "Eşinin TC Kimlik", Kind::Digits}, this));
    // The note stands beside its box: a row of its own would make the card too high for 800 pixels.
    auto* spouse = new QHBoxLayout;
    spouse->addWidget(fields.editor({"escalisiyor", "Eşi Çalışıyormu", Kind::Combo, pairs({"H", "E", "A"})}, this));
    spouse->addWidget(noteLabel(QStringLiteral("* Eşi Çalışıyormu \"A\" olarak seçilirse Asgari Geçim İndirimi "
                                               "hesaplanmayacaktır."),
                                this),
                      1);
    form->addRow(QStringLiteral("Eşi Çalışıyormu"), spouse);
    // This and the next two are read-only, as they are counters and not entries.
    form->addRow(QStringLiteral("Toplam Çocuk"), fields.editor({"cocuksayisi", "Toplam Çocuk", Kind::ReadOnly}, this));
    form->addRow(QStringLiteral("6 Yaş Çocuk"), fields.editor({"cocuk3_adi", "6 Yaş Çocuk", Kind::ReadOnly}, this));
    form->addRow(QStringLiteral("Eğitim Yardımı Çocuk"),
                 fields.editor({"bosint1", "Eğitim Yardımı Çocuk", Kind::ReadOnly}, this));
    v->addLayout(form);
    // The eight columns must stay in the order of the cells list in showChildren.
    m_grid = new QTableWidget(0, 8, this);
    m_grid->setObjectName(QStringLiteral("cocukGrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Adı"), QStringLiteral("C"), QStringLiteral("D.Tarihi"),
                                       QStringLiteral("Ok"), QStringLiteral("E"), QStringLiteral("Ç"),
                                       QStringLiteral("Okul Türü"), QStringLiteral("Okul Adı")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    enterMovesInGrid(m_grid);
    v->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    add = namedButton(QStringLiteral("Çocuk Ekle"), QStringLiteral("cocukEkleBtn"), this);
    change = namedButton(QStringLiteral("Kaydı Değiştir"), QStringLiteral("cocukDegistirBtn"), this);
    remove = namedButton(QStringLiteral("Kaydı Sil"), QStringLiteral("cocukSilBtn"), this);
    recount = namedButton(QStringLiteral("Hesapla"), QStringLiteral("cocukHesaplaBtn"), this);
    for (auto* b : {add, change, remove, recount})
        buttons->addWidget(b);
    buttons->addStretch();
    v->addLayout(buttons);
}

// Replaces the whole content of the grid. Rows follow the order of the vector, so the index from
// chosen fits the same vector.
void ChildrenTab::showChildren(const std::vector<ChildRow>& kids)
{
    m_grid->setRowCount(int(kids.size()));
    for (int r = 0; r < int(kids.size()); ++r) {
        const ChildRow& c = kids[r];
        const QStringList cells{c.cocuk_adi, c.cinsiyeti, c.dogumtarihi.toString(QStringLiteral("dd.MM.yyyy")),
                                c.okuyormu, c.evlimi, c.calisiyormu, c.okulturu, c.okul_adi};
        for (int k = 0; k < cells.size(); ++k)
            m_grid->setItem(r, k, new QTableWidgetItem(cells[k]));
    }
}

// The count comes from the caller's own list, which guards against a row past its end. With 3
// children, row 2 gives 2, while row 5 or no current row (-1) gives 0.
int ChildrenTab::chosen(int count) const
{
    if (count <= 0)
        return -1;
    const int r = m_grid->currentRow();
    return r >= 0 && r < count ? r : 0;
}

} // namespace velmora

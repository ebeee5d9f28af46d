#pragma once
#include <QWidget>

class QLineEdit;
class QListWidget;

namespace velmora::accounts {

// The kinds window `turuF`: the accrual and payment kinds of Turler.pbr.
class TturuF : public QWidget {
    Q_OBJECT
public:
    explicit TturuF(QWidget* parent = nullptr);

    // Reads the list again (creation, and after every change).
    void reload();
    // "EKLE" and "Kaydı Sil"; both refill the kind combos of the other windows (TurAyarla).
    void Ekle();
    void KaydiSil();

    QListWidget* list() const { return m_list; }
    QLineEdit* edit() const { return m_edit; }

private:
    QListWidget* m_list;
    QLineEdit* m_edit;
};

} // namespace velmora::accounts

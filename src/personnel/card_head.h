#pragma once
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace velmora {

class CardFields;

// The head of the personnel card: the code (read-only, with the hidden code edit and
// "Düzelt" for a new person), the name, dates, exit reason, workplace, department and duty,
// and the card's own buttons. The frame answers the buttons.
class CardHead : public QWidget {
    Q_OBJECT
public:
    CardHead(CardFields& fields, QWidget* parent);

    QLineEdit* code = nullptr;     // `pkod`, read-only
    QLineEdit* codeEdit = nullptr; // the code edit "Düzelt" shows
    QPushButton* fixCode = nullptr;
    QPushButton* clearExit = nullptr;    // "Çıkış tarihi ve nedeni sil"
    QPushButton* newPerson = nullptr;    // "Yeni Personel"
    QPushButton* save = nullptr;         // "Sakla"
    QPushButton* fromExcel = nullptr;    // "Excelden Al"
    QPushButton* copyRecord = nullptr;   // "Kaydı Kopyala"
    QPushButton* close = nullptr;        // "Kapat"
    QPushButton* help = nullptr;         // the help button
    QPushButton* sgk = nullptr;          // "SGK'ya Giriş Çıkışını Gönder"
    QPushButton* workplaceSgk = nullptr; // "İşyeri SGK'ya Giriş/Çıkış Gönder"
};

// The card's bottom rows: moving through the persons, delete, cancel, quick entry, the list
// window, and the option boxes that steer the save and the list.
class CardBar : public QWidget {
    Q_OBJECT
public:
    explicit CardBar(QWidget* parent);

    QPushButton* first = nullptr;
    QPushButton* previous = nullptr;
    QPushButton* next = nullptr;
    QPushButton* last = nullptr;
    QPushButton* remove = nullptr;     // "Kaydı Sil"
    QPushButton* cancel = nullptr;     // "Vazgeç"
    QPushButton* quickEntry = nullptr; // "Hızlı Giriş"
    QPushButton* report = nullptr;     // "Personel Raporu"
    QCheckBox* capitals = nullptr;       // "İlk Harfi Büyük Yap"
    QCheckBox* duplicateCheck = nullptr; // "Mükerrer Kayıt Kontrol"
    QCheckBox* hideLeavers = nullptr;    // "İşten Çıkanları Gösterme"
    QCheckBox* tcValidity = nullptr;     // "TC Kimlik No Geçerlilik Kontrolü Yap"
    QCheckBox* tcDuplicate = nullptr;    // "TC Kimlik No Kaydı Kontrolü"
};

} // namespace velmora

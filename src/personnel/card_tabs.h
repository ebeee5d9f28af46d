#pragma once
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace velmora {

class CardFields;
class PhotoBox;

// The detail tabs of the personnel card, one small widget each; every edit is bound through
// the card's CardFields, so a tab only says which columns it shows and how.

// "Ücret ve SGK": wages, the SGK document and the profession code with "Meslek Kodunu Bul".
class WageTab : public QWidget {
    Q_OBJECT
public:
    WageTab(CardFields& fields, QWidget* parent);
    QPushButton* findProfession = nullptr; // `meslekBulBtn`
    PhotoBox* photo = nullptr;             // `fotoResim1`
    QPushButton* loadPhoto = nullptr;      // "Fotoğraf Yükle"
};

// "Diğer Ayar/Ücret": hourly and extra pay, overtime multipliers, allowances, weekly rest.
class OtherPayTab : public QWidget {
    Q_OBJECT
public:
    OtherPayTab(CardFields& fields, QWidget* parent);
    QPushButton* payrollHistory = nullptr; // "Hesaplanmış Bordrolarına Bak"
    QPushButton* holdForOther = nullptr;   // "Kaydı Başka Firmaya Eklemek İçin Panoya Kopyala"
    QPushButton* addHeld = nullptr;        // "Başka Firmadaki Panoya Kopyalanmış Kaydı Ekle"
};

// "BES/İcra/Teşvik": private pension, garnishments and the incentive months.
class DeductionsTab : public QWidget {
    Q_OBJECT
public:
    DeductionsTab(CardFields& fields, QWidget* parent);
};

// "İletişim ve Geçmiş": address, schooling and the previous employer's figures.
class ContactTab : public QWidget {
    Q_OBJECT
public:
    ContactTab(CardFields& fields, QWidget* parent);
};

// "Nüfus Cüzdan": the identity card's registry entries.
class IdentityTab : public QWidget {
    Q_OBJECT
public:
    IdentityTab(CardFields& fields, QWidget* parent);
    PhotoBox* photo = nullptr; // `fotoResim2`
};

// "Banka": bank, branch and account.
class BankTab : public QWidget {
    Q_OBJECT
public:
    BankTab(CardFields& fields, QWidget* parent);
    QCheckBox* ibanOnly = nullptr; // "Sadece İBAN girişi"
};

// The note under a choice, as the card explains it.
QLabel* noteLabel(const QString& text, QWidget* parent);

} // namespace velmora

#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class QWidget;

namespace velmora::shell {

// The captions that follow the working settings: the allowance names (standard or those of
// municipal enterprises) and the user's names for the extra-wage and work-risk items.
//
// Each caption is a target key "<window>.<component>" (a window's instance name and the
// component's objectName, e.g. "genelbilf.Label37", "ozluk.DBCheckBox9"), or, for what is not a
// widget, "<window>.<component>:<part>": a grid column by its field ("BordroFor.hizligir:is_riski"),
// a field's display label ("BordroFor.bordroTable:is_riski"), a header cell by column and row
// ("aylikpunajF.StringGrid1:25,0"). The service keeps the text last given to every key; a key
// never given has no text and the window keeps its own caption. A window subscribes once when
// it is created and relabels itself at once and after every change. The report templates are
// not listed: every caption of a template that names an item follows the names by one rule
// (templateCaption).
class RelabelService : public QObject {
    Q_OBJECT
public:
    using Texts = QHash<QString, QString>; // target key -> text
    using Apply = std::function<void(const Texts& texts)>;

    // The one service; the first use reads the settings file and puts on the municipal names
    // when they are set there (the user's item names wait for a save or an "Uygula").
    static RelabelService& instance();

    bool has(const QString& key) const { return m_texts.contains(key); }
    QString text(const QString& key) const { return m_texts.value(key); }
    // The texts of one window, keys without the "<window>." prefix.
    Texts textsOf(const QString& window) const;
    // The attendance sheet's "Cari Hesaplara Aktar" entries (empty until first set).
    QStringList postingChoices() const { return m_postingChoices; }

    // The municipal allowance names (`BaslikAyarla`) and the standard ones (`BaslikGeriAyarla`).
    void BaslikAyarla();
    void BaslikGeriAyarla();
    // The user's item names where their box is ticked (`ilaveAyarla`), and the standard names
    // where it is not (`ilaveGeriAyarla`); both rebuild the posting choices.
    void ilaveAyarla(const QString& extraWage, bool extraApplies, const QString& workRisk, bool riskApplies);
    void ilaveGeriAyarla(bool extraApplies, bool riskApplies);

    // A report template's caption with each item name it shows (an allowance, the extra wage, the
    // work risk, however the template abbreviates it: "AİLE YRD.", "İLAV. ÜC.", "YEMEK\nYRD.")
    // put to the name now in force, the rest of the caption kept ("İŞ RİSKİ/\nAVANS" becomes
    // "Lojman/\nAVANS"). A null text when it names none or only names the template keeps.
    QString templateCaption(const QString& caption) const;
    // Whether a caption names an item, as templateCaption reads it.
    static bool namesAnItem(const QString& caption);

    // `apply` runs now with the window's texts and again after every change, while `window` lives.
    void subscribe(QWidget* window, const Apply& apply);
    // The plain case: the window's labels, buttons and group boxes named by the keys get the texts.
    void subscribeByName(QWidget* window);
    // Sets the named texts on a window's labels, buttons and group boxes.
    static void applyByName(QWidget* window, const Texts& texts);

    // Tests: no texts, no subscribers, the file read again at the next use.
    static void resetForTests();

signals:
    // After a routine set texts (the keys it set).
    void changed(const QStringList& keys);

private:
    RelabelService() = default;
    void set(const QString& key, const QString& text);
    void finish();

    Texts m_texts;
    // The name each item (family, meal, travel, fuel, work risk, extra wage) prints on the
    // templates; null: the template's own.
    std::array<QString, 6> m_itemNames;
    QStringList m_pending;
    QStringList m_postingChoices;
    struct Subscriber {
        QPointer<QWidget> window;
        QString name;
        Apply apply;
    };
    std::vector<Subscriber> m_subscribers;
    QSet<QObject*> m_byName;
};

} // namespace velmora::shell

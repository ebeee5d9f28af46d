#pragma once
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QTableView;

namespace velmora {

class PersonnelList;

// The card's list panel "PERSONEL LİSTESİ": the search box with "Ara", the grid `ozlukizle`
// on the shared personnel list, and the two order boxes. It moves the shared list's current
// row; the card answers the double click, the title click and the order boxes.
class CardListPanel : public QWidget {
    Q_OBJECT
public:
    explicit CardListPanel(QWidget* parent);

    // The shared list the grid shows (the list window's); nullptr before the windows are made.
    void attach(PersonnelList* list);
    PersonnelList* list() const { return m_list; }
    QTableView* grid() const { return m_grid; }

    bool bySurname() const;
    bool byCode() const;
    // A key typed in the list or in a grid sharing its handlers: a letter jumps to the next
    // person by initial. False when the text is no letter.
    bool typeLetter(const QString& text);
    // A double click in a grid sharing the list's handlers: the list's current person is picked.
    void pickCurrent();

signals:
    void orderBoxClicked();    // "Soyadına Göre Sırala" or "Koduna Göre Sırala" changed
    void titleClicked();
    void personPicked(int pid); // double click on a row

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void findByName();
    void letterTyped(const QString& letter);
    void applyColumns();

    PersonnelList* m_list = nullptr;
    QLineEdit* m_search = nullptr;
    QTableView* m_grid = nullptr;
    QCheckBox* m_bySurname = nullptr;
    QCheckBox* m_byCode = nullptr;
};

} // namespace velmora

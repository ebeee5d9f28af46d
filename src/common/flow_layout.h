#pragma once
#include <QLayout>
#include <QList>

namespace velmora {

// A row of buttons, boxes and labels that wraps onto further rows when the window is narrower
// than the row: on a small screen every button stays on the screen. Items keep their order and
// their size hints; a stretch (an item that only expands) takes the rest of its line.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    void addLayout(QLayout* layout);
    void addSpacing(int width);
    void addStretch(int stretch = 0); // every stretch of a line takes an equal share
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int place(const QRect& rect, bool apply) const;
    int gap() const;

    QList<QLayoutItem*> m_items;
};

} // namespace velmora

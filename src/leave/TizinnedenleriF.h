#pragma once
#include "leave/leave_reasons.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QListWidget;

namespace velmora::leave {

// The leave reasons window `izinnedenleriF`: adds and deletes the reasons of the register's
// reason box and hands the list to the register after every change.
class TizinnedenleriF : public QWidget {
    Q_OBJECT
public:
    using Changed = std::function<void(const QStringList&)>;
    explicit TizinnedenleriF(Changed changed, QString path = reasonsFile(), QWidget* parent = nullptr);

    void add();            // Button1Click "EKLE"
    void removeSelected(); // KaydSil1Click "Kaydı Sil"
    // izinSekliAyarla: the register's reason box refilled from the list.
    void izinSekliAyarla();
    const QStringList& reasons() const { return m_reasons.items(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showItems();
    LeaveReasons m_reasons;
    Changed m_changed;
    QLineEdit* m_text = nullptr;
    QListWidget* m_list = nullptr;
};

} // namespace velmora::leave

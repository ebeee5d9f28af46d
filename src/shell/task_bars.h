#pragma once
#include <QFrame>
#include <QList>
#include <QString>
#include <QPushButton>
#include <QToolButton>
#include <functional>

class QVBoxLayout;

namespace velmora::shell {

// One item of a task bar: caption, hint, and the hook it runs. The item is enabled only
// while something can run it (the shell's own action, or a subsystem's handler).
struct TaskItem {
    QString objectName;
    QString caption;
    QString hint;
    QString hookName;              // the handler name; when set, the item needs Hooks::has(hookName)
    std::function<void()> action;  // the shell's own action (runs instead of the hook)
    bool hidden = false;
    std::function<bool()> available; // a further condition (a document that must be there)
};

// A collapsible bar with a header and a column of items.
class XpBar : public QFrame {
    Q_OBJECT
public:
    XpBar(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    QString caption() const;
    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool c);
    QPushButton* addItem(const TaskItem& item);
    QList<QPushButton*> items() const { return m_items; }
    QToolButton* header() const { return m_header; }
    // A click on the header runs this instead of collapsing (the "Yedekler" bar).
    void setHeaderAction(std::function<void()> action) { m_headerAction = std::move(action); }
    // Re-checks which items can run.
    void refreshItems();

signals:
    // After the bar was expanded or collapsed.
    void collapsedChanged(bool collapsed);

private:
    QToolButton* m_header;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    QList<QPushButton*> m_items;
    QList<TaskItem> m_defs;
    bool m_collapsed = false;
    std::function<void()> m_headerAction;
};

// The column of task bars. Bar 1 stands on its own; of the others only one is open at a time.
class TaskBarPanel : public QWidget {
    Q_OBJECT
public:
    explicit TaskBarPanel(QWidget* parent = nullptr);
    XpBar* addBar(const QString& objectName, const QString& caption, bool exclusive, bool collapsed);
    QList<XpBar*> bars() const { return m_bars; }
    XpBar* bar(const QString& objectName) const;
    QPushButton* item(const QString& objectName) const;
    void refreshItems();

private:
    void barChanged(XpBar* bar, bool collapsed);
    QVBoxLayout* m_layout;
    QList<XpBar*> m_bars;
    QList<XpBar*> m_exclusive;
};

} // namespace velmora::shell

#pragma once
#include <QWidget>

class QPlainTextEdit;

namespace velmora {

// A read-only text window the reports fill with a person's details and show.
class TRaporMemoF : public QWidget {
    Q_OBJECT
public:
    explicit TRaporMemoF(QWidget* parent = nullptr);
    QPlainTextEdit* memo() const { return m_memo; }

private:
    QPlainTextEdit* m_memo;
};

} // namespace velmora

#pragma once
#include <QList>
#include <QString>
#include <QStyledItemDelegate>
#include <initializer_list>
#include <memory>
#include <optional>

class QAbstractItemView;
class QLineEdit;

namespace velmora {

class Prompter;

// One reading of every amount, rate, multiplier or hours a user types: digits, at most one
// decimal comma, points only as thousands separators in their places ("35.000,50"), an
// optional leading minus, blanks around; ",50" (no lira) passes as the program shows it. An empty text is no amount but passes (the box is
// empty). "35000.50", "otuz bin", "12a", "1e5" or "1,2,3" do not pass: read loosely they would
// be 3.500.050,00, nothing at all, 12, 15 or 123.
// At most 13 digits of lira ("9.999.999.999.999,99"), so that the kuruş is held exactly.
inline constexpr int kMaxLiraDigits = 13;
bool isMoneyText(const QString& text);
// The one message of a text that does not pass, naming the box or column by its caption.
QString moneyTextMessage(const QString& caption, const QString& text);
// The same for a box that takes a count (whole numbers: bonuses a year, days): no amount, no kuruş.
QString countTextMessage(const QString& caption, const QString& text);
// The number of a text that passes (an empty text is 0); nullopt for any other text.
std::optional<double> moneyOf(const QString& text);

// The domain of one figure besides being a well-formed amount, given once where the box or the
// field is declared: its sign, whole or decimal, and its range. A wage, an allowance, a rate, a
// count or hours are never below 0, so a minus is taken only where a rule says so (signedRule);
// a count takes no decimals, a month's days no more than 31, a day's hours no more than 24.
struct AmountRule {
    bool negative = false;           // a leading minus is taken
    bool whole = false;              // no decimals (a count of days, a number of hours a year)
    std::optional<double> maximum{}; // the largest figure taken
    std::optional<double> minimum{}; // the smallest figure taken above 0 (a year); empty or 0 always passes
};
// A rule for figures never below 0, optionally whole and at most `maximum`.
AmountRule unsignedRule(std::optional<double> maximum = std::nullopt, bool whole = false);
// A whole number from 0 to `maximum` (a month's days, bonuses a year, months of an incentive).
AmountRule countRule(double maximum);
// A whole number from `minimum` to `maximum`, or empty (a year).
AmountRule rangeRule(double minimum, double maximum);
// A figure that may be below 0 (a difference, a correction).
AmountRule signedRule();
// Whether `text` passes the one reading and the box's rule.
bool isAmountFor(const QString& text, const AmountRule& rule);
// The message of a text that does not pass `rule`: the one message when it is no amount at all
// (of a count under a whole rule), else what the box takes, naming it by its caption.
QString amountRuleMessage(const QString& caption, const QString& text, const AmountRule& rule);
// The number of a text that passes `rule` (an empty text is 0); nullopt for any other text.
std::optional<double> amountFor(const QString& text, const AmountRule& rule);

// The property that marks a line edit as an amount entry; its value is the entry's caption.
inline constexpr char kAmountEntryProperty[] = "velmoraAmountCaption";
// Marks an edit as an amount entry named `caption`: finishing it with a text that does not pass
// (or not `rule`) shows the message and leaves the text as typed. The focus moving to a button
// of the same window says nothing yet: the button reads the entry and says it once.
void markAmountEntry(QLineEdit* edit, const QString& caption, const AmountRule& rule = {});
// The rule an amount entry was marked with.
AmountRule amountRuleOf(const QLineEdit* edit);
// Whether an entry's text passes its rule (an edit that is no amount entry passes); the message for it.
bool amountEntryPasses(const QLineEdit* edit);
QString amountEntryMessage(const QLineEdit* edit);
// Before anything is written from amount entries: true when each holds a text that passes,
// else the message for the first that does not (its text stays) and false.
bool amountEntriesReadable(std::initializer_list<const QLineEdit*> edits);

// The property that lists the amount columns (QList<int> as QVariantList) of an editable grid.
inline constexpr char kAmountColumnsProperty[] = "velmoraAmountColumns";
// A message about what a cell's editor handed over (a refusal, a write that failed), told once the
// editor's commit has returned and the editor has closed. A message box opened inside the commit
// runs an event loop of its own, in which the grid may close and delete that editor (a queued move
// of the cursor) under the commit still using it: every message of a grid's commit path goes here.
void tellAfterCellEdit(const QString& message, bool error = false);
// While one lives, every message (not a question) told through the prompter is told after the
// cell edit (tellAfterCellEdit): for checks made inside a grid editor's commit that tell the
// clerk themselves (a record gone, the working month moved).
class CellEditMessages {
public:
    CellEditMessages();
    ~CellEditMessages();
    CellEditMessages(const CellEditMessages&) = delete;
    CellEditMessages& operator=(const CellEditMessages&) = delete;

private:
    std::unique_ptr<Prompter> m_previous;
};
// Whether a cell's typed text may be written: false when it does not pass `rule`, the message
// (the caption is the column's header text) told after the commit (tellAfterCellEdit). Every
// grid delegate calls it for its amount columns.
bool cellAmountAccepted(const QAbstractItemModel* model, const QModelIndex& index, const QString& text,
                        const AmountRule& rule = {});
// The same for a grid whose column captions are not its header's (`caption` names the column).
bool cellAmountAccepted(const QString& caption, const QString& text, const AmountRule& rule = {});

// For a grid delegate's commit that refused the text typed into `index`: the cursor of the grid
// `view` (the delegate's parent) comes back to that cell once the key that ended the text has
// moved it on.
void keepCursorOnRefusedCell(QObject* view, const QModelIndex& index);

// The delegate of a grid's amount columns: a typed text that does not pass is refused with the
// message and nothing is written into the cell.
class AmountColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
// Puts the amount delegate on `columns` of `view` and records them in kAmountColumnsProperty.
void markAmountColumns(QAbstractItemView* view, const QList<int>& columns);
// Records `columns` as amount columns of a view whose own delegate calls cellAmountAccepted.
void recordAmountColumns(QAbstractItemView* view, const QList<int>& columns);

} // namespace velmora

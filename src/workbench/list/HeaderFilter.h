#pragma once

#include "store/EntryFilter.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>

class FilterValueList;
class QCheckBox;
class QLineEdit;
class QListView;
class QPushButton;

// The drop-down of one column's header filter: a box narrowing by "contains", the column's different
// values with check boxes (and one ticking or clearing all that are listed), and a button clearing the
// column's filter. Every change is applied to the list at once.
class HeaderFilterPopup : public QFrame
{
    Q_OBJECT
public:
    explicit HeaderFilterPopup(QWidget* parent = nullptr);

    // Fills the drop-down for `column` from the filter's values and its present state.
    void load(EntryFilter* filter, int column);
    int column() const { return m_column; }

    QLineEdit* containsBox() const { return m_contains; }
    QCheckBox* allBox() const { return m_all; }
    QListView* valueList() const { return m_list; }
    QPushButton* clearButton() const { return m_clear; }
    // The values listed now (narrowed by the box) and whether each is ticked.
    QStringList listedValues() const;
    bool isTicked(const QString& value) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    void narrow(const QString& text);
    void toggle(int listedRow);
    void tickAllListed(bool ticked);
    void showAllState();

    QLineEdit* const m_contains;
    QCheckBox* const m_all;
    QListView* const m_list;
    QPushButton* const m_clear;
    FilterValueList* const m_values;
    QPointer<EntryFilter> m_filter;
    int m_column = -1;
};

// The grid's header: the date and title sections carry a filter button at their right end that drops
// down the column's filter; a section whose filter is active shows the button filled. Clicking the rest
// of a section sorts as before; the other sections have no button.
class HeaderFilter : public QHeaderView
{
    Q_OBJECT
public:
    explicit HeaderFilter(QWidget* parent = nullptr);

    void setEntryFilter(EntryFilter* filter);
    EntryFilter* entryFilter() const { return m_filter; }

    bool hasFilterButton(int logicalIndex) const;
    // Where the button of a section is, in the header's viewport; empty for sections without one.
    QRect filterButtonRect(int logicalIndex) const;
    // Drops down the filter of a section under its header.
    void showFilter(int logicalIndex);
    HeaderFilterPopup* popup() const { return m_popup; }

    // The colour of the filled button of an active filter.
    static QColor activeColour();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    int filterButtonAt(const QPoint& pos) const;
    static QRect buttonPart(const QRect& section);

    QPointer<EntryFilter> m_filter;
    HeaderFilterPopup* const m_popup;
    bool m_pressedOnButton = false;
};

// The status bar's count of the list: how many entries are shown of those of the mode.
class EntryCountLabel : public QLabel
{
    Q_OBJECT
public:
    EntryCountLabel(EntryFilter& filter, QWidget* parent = nullptr);

    static QString countText(int shown, int total);
    // Counts again now (otherwise done once the list has settled).
    void recount();

private:
    void schedule();

    EntryFilter& m_filter;
    bool m_scheduled = false;
};

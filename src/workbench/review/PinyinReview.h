#pragma once

#include "worksheets/uCLS_Export.h"

#include <QDialog>

class PinyinCorrectionListModel;
class PinyinReviewModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;
class TConnection;
class ButtonColumnDelegate;

// "校对拼音": every word the worksheets would print from the entry text, with its pinyin as printed. A
// reading is corrected in place and "保存" remembers it in the entry database, so every later sheet prints
// it wherever the word appears. The second page lists the remembered readings, searchable, each removable.
class PinyinReviewDialog : public QDialog
{
    Q_OBJECT
public:
    PinyinReviewDialog(TConnection& connection, const QString& entryText, TExportType model, QWidget* parent = nullptr);

    PinyinReviewModel* rows() const { return m_rows; }

public slots:
    // Remembers the changed readings; a failure is shown and the changes stay to be saved again.
    void saveClicked();
    // Shows only the rows with a character of more than one reading.
    void polyphonicOnlyToggled(bool only);
    // Forgets the remembered reading in this row of the second page, after asking.
    void removeClicked(int row);
    // Closing with unsaved changes asks whether to save them first.
    void reject() override;

private:
    // Reads the remembered readings again, for both pages.
    void loadStored();
    void applyFilter();
    bool m_filtered = false;

    TConnection& m_connection;
    QTabWidget* const m_pages;
    QTableView* const m_rowsView;
    QCheckBox* const m_polyphonicOnly;
    QLabel* const m_message;
    QPushButton* const m_save;
    QPushButton* const m_close;
    QLineEdit* const m_search;
    QTableView* const m_storedView;
    PinyinReviewModel* const m_rows;
    PinyinCorrectionListModel* const m_stored;
    QSortFilterProxyModel* const m_storedFilter;
    ButtonColumnDelegate* const m_removeColumn;
};

#include "workbench/review/PinyinReview.h"

#include "base/CommandGuard.h"
#include "base/UserDialogs.h"
#include "pinyin/PinyinCorrections.h"
#include "store/PinyinCorrectionStore.h"
#include "store/TConnection.h"
#include "workbench/WorkbenchFonts.h"
#include "workbench/list/ButtonColumnDelegate.h"
#include "workbench/review/PinyinCorrectionListModel.h"
#include "workbench/review/PinyinReviewModel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

PinyinReviewDialog::PinyinReviewDialog(TConnection& connection, const QString& entryText, TExportType model,
                                       QWidget* parent)
    : QDialog(parent), m_connection(connection), m_pages(new QTabWidget(this)), m_rowsView(new QTableView),
      m_polyphonicOnly(new QCheckBox(QStringLiteral("只显示含多音字的词语"))), m_message(new QLabel),
      m_save(new QPushButton(QStringLiteral("保存"))), m_close(new QPushButton(QStringLiteral("关闭"))),
      m_search(new QLineEdit), m_storedView(new QTableView), m_rows(new PinyinReviewModel(entryText, model, this)),
      m_stored(new PinyinCorrectionListModel(this)), m_storedFilter(new QSortFilterProxyModel(this)),
      m_removeColumn(new ButtonColumnDelegate(QStringLiteral("removeColumn"), {QStringLiteral("删除")}, this))
{
    setObjectName(QStringLiteral("pinyinReview"));
    setWindowTitle(QStringLiteral("校对拼音"));
    setModal(true);
    setFont(WorkbenchFonts::windowFont());

    m_pages->setObjectName(QStringLiteral("pages"));
    m_rowsView->setObjectName(QStringLiteral("rows"));
    m_polyphonicOnly->setObjectName(QStringLiteral("polyphonicOnly"));
    m_message->setObjectName(QStringLiteral("message"));
    m_save->setObjectName(QStringLiteral("save"));
    m_close->setObjectName(QStringLiteral("close"));
    m_search->setObjectName(QStringLiteral("search"));
    m_storedView->setObjectName(QStringLiteral("storedReadings"));
    for (QPushButton* button : {m_save, m_close}) {
        // Enter ends the edit of a reading, never the dialog.
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // The first page: the rows of the sheets.
    m_rowsView->setModel(m_rows);
    m_rowsView->verticalHeader()->hide();
    m_rowsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rowsView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rowsView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    m_rowsView->horizontalHeader()->setSectionResizeMode(PinyinReviewModel::ColReading, QHeaderView::Stretch);
    m_rowsView->setColumnWidth(PinyinReviewModel::ColNumber, 50);
    m_rowsView->setColumnWidth(PinyinReviewModel::ColWord, 160);
    m_rowsView->setColumnWidth(PinyinReviewModel::ColPolyphonic, 60);
    m_rowsView->horizontalHeader()->setSectionResizeMode(PinyinReviewModel::ColPolyphonic, QHeaderView::Fixed);
    auto* hint = new QLabel(QStringLiteral("双击拼音即可修改，声调可用符号或数字（zhong4 yao4，lv4 即 lǜ，轻声写 0、5 "
                                           "或不写），保存后以后的练习卷都用这个读音。"));
    hint->setWordWrap(true);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #c0392b;"));
    auto* rowsPage = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rowsPage);
    rowsLayout->addWidget(hint);
    rowsLayout->addWidget(m_polyphonicOnly);
    rowsLayout->addWidget(m_rowsView, 1);
    rowsLayout->addWidget(m_message);
    m_pages->addTab(rowsPage, QStringLiteral("本次词语"));

    // The second page: the remembered readings.
    m_storedFilter->setSourceModel(m_stored);
    m_storedFilter->setFilterKeyColumn(-1);
    m_storedFilter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_storedView->setModel(m_storedFilter);
    m_storedView->verticalHeader()->hide();
    m_storedView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_storedView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_storedView->setItemDelegateForColumn(PinyinCorrectionListModel::ColRemove, m_removeColumn);
    m_storedView->horizontalHeader()->setSectionResizeMode(PinyinCorrectionListModel::ColPinYin, QHeaderView::Stretch);
    m_storedView->setColumnWidth(PinyinCorrectionListModel::ColCiYu, 160);
    m_storedView->setColumnWidth(PinyinCorrectionListModel::ColRiQi, 100);
    m_storedView->setColumnWidth(PinyinCorrectionListModel::ColRemove, 70);
    m_search->setPlaceholderText(QStringLiteral("查找词语或拼音"));
    m_search->setClearButtonEnabled(true);
    auto* storedPage = new QWidget;
    auto* storedLayout = new QVBoxLayout(storedPage);
    storedLayout->addWidget(m_search);
    storedLayout->addWidget(m_storedView, 1);
    m_pages->addTab(storedPage, QStringLiteral("已记住的拼音"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto* root = new QVBoxLayout(this);
    root->addWidget(m_pages, 1);
    root->addLayout(buttons);

    connect(m_rows, &PinyinReviewModel::refused, this, [this](const QString& why) {
        m_message->setText(why);
        WarningBox(why);
    });
    connect(m_rows, &QAbstractItemModel::dataChanged, this, [this] {
        m_message->clear();
        applyFilter();
    });
    connect(m_rows, &QAbstractItemModel::modelReset, this, &PinyinReviewDialog::applyFilter);
    connect(m_polyphonicOnly, &QCheckBox::toggled, this, &PinyinReviewDialog::polyphonicOnlyToggled);
    connect(m_save, &QPushButton::clicked, this, &PinyinReviewDialog::saveClicked);
    connect(m_close, &QPushButton::clicked, this, &PinyinReviewDialog::reject);
    connect(m_search, &QLineEdit::textChanged, m_storedFilter, &QSortFilterProxyModel::setFilterFixedString);
    connect(m_removeColumn, &ButtonColumnDelegate::buttonClicked, this, [this](int row, int) { removeClicked(row); });

    resize(640, 560);
    RunGuarded([this] { loadStored(); });
}

void PinyinReviewDialog::loadStored()
{
    // The rows read with what every sheet prints with; the second page lists the same rows with their dates.
    m_rows->setStored(LoadRememberedReadings(m_connection.database()));
    m_stored->setCorrections(PinyinCorrectionStore(m_connection).all());
}

void PinyinReviewDialog::applyFilter()
{
    const bool only = m_polyphonicOnly->isChecked();
    // Nothing to show again and nothing to hide: every row stays as it is.
    if (!only && !m_filtered)
        return;
    m_filtered = only;
    for (int row = 0; row < m_rows->rowCount(); ++row)
        m_rowsView->setRowHidden(row, only && !m_rows->row(row).polyphonic);
}

void PinyinReviewDialog::polyphonicOnlyToggled(bool)
{
    applyFilter();
}

void PinyinReviewDialog::saveClicked()
{
    RunGuarded([this] {
        const std::vector<std::pair<QString, QString>> changes = m_rows->changes();
        if (changes.empty()) {
            m_message->setText(QStringLiteral("没有修改过的拼音。"));
            return;
        }
        PinyinCorrectionStore(m_connection).save(changes);
        m_rows->clearChanges();
        loadStored();
        m_message->setText(QStringLiteral("已记住 %1 个词语的拼音。").arg(changes.size()));
    });
}

void PinyinReviewDialog::removeClicked(int row)
{
    RunGuarded([this, row] {
        const QModelIndex at = m_storedFilter->index(row, PinyinCorrectionListModel::ColCiYu);
        if (!at.isValid())
            return;
        const QString ciYu = at.data().toString();
        const QString pinYin = m_storedFilter->index(row, PinyinCorrectionListModel::ColPinYin).data().toString();
        if (!QuestionBox(QStringLiteral("不再记住“%1”的拼音“%2”吗？").arg(ciYu, pinYin)))
            return;
        PinyinCorrectionStore(m_connection).remove(ciYu);
        loadStored();
    });
}

void PinyinReviewDialog::reject()
{
    if (m_rows->hasChanges() && QuestionBox(QStringLiteral("修改过的拼音还没有保存，现在保存吗？"))) {
        saveClicked();
        if (m_rows->hasChanges())
            return; // the save failed and was shown; the changes stay
    }
    QDialog::reject();
}

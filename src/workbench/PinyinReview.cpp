#include "workbench/PinyinReview.h"

#include "base/CommandGuard.h"
#include "base/UserDialogs.h"
#include "pinyin/PinyinCorrections.h"
#include "store/PinyinCorrectionStore.h"
#include "store/TConnection.h"
#include "workbench/ButtonColumnDelegate.h"
#include "workbench/PinyinCorrectionListModel.h"
#include "workbench/PinyinReviewModel.h"
#include "workbench/WorkbenchFonts.h"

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

TfrmPinyinReview::TfrmPinyinReview(TConnection& connection, const QString& entryText, TExportType model,
                                   QWidget* parent)
    : QDialog(parent), m_connection(connection), pcReview(new QTabWidget(this)), grdRows(new QTableView),
      chkPolyphonicOnly(new QCheckBox(QStringLiteral("只显示含多音字的词语"))), lblMessage(new QLabel),
      btnSave(new QPushButton(QStringLiteral("保存"))), btnClose(new QPushButton(QStringLiteral("关闭"))),
      edtSearch(new QLineEdit), grdCorrections(new QTableView), m_rows(new PinyinReviewModel(entryText, model, this)),
      m_stored(new PinyinCorrectionListModel(this)), m_storedFilter(new QSortFilterProxyModel(this)),
      grdColRemove(new ButtonColumnDelegate(QStringLiteral("grdColRemove"), {QStringLiteral("删除")}, this))
{
    setObjectName(QStringLiteral("frmPinyinReview"));
    setWindowTitle(QStringLiteral("校对拼音"));
    setModal(true);
    setFont(WorkbenchFonts::windowFont());

    pcReview->setObjectName(QStringLiteral("pcReview"));
    grdRows->setObjectName(QStringLiteral("grdRows"));
    chkPolyphonicOnly->setObjectName(QStringLiteral("chkPolyphonicOnly"));
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    grdCorrections->setObjectName(QStringLiteral("grdCorrections"));
    for (QPushButton* button : {btnSave, btnClose}) {
        // Enter ends the edit of a reading, never the dialog.
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // The first page: the rows of the sheets.
    grdRows->setModel(m_rows);
    grdRows->verticalHeader()->hide();
    grdRows->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRows->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRows->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    grdRows->horizontalHeader()->setSectionResizeMode(PinyinReviewModel::ColReading, QHeaderView::Stretch);
    grdRows->setColumnWidth(PinyinReviewModel::ColNumber, 50);
    grdRows->setColumnWidth(PinyinReviewModel::ColWord, 160);
    grdRows->setColumnWidth(PinyinReviewModel::ColPolyphonic, 60);
    grdRows->horizontalHeader()->setSectionResizeMode(PinyinReviewModel::ColPolyphonic, QHeaderView::Fixed);
    auto* hint = new QLabel(QStringLiteral("双击拼音即可修改，声调可用符号或数字（zhong4 yao4，lv4 即 lǜ，轻声写 0、5 "
                                           "或不写），保存后以后的练习卷都用这个读音。"));
    hint->setWordWrap(true);
    lblMessage->setWordWrap(true);
    lblMessage->setStyleSheet(QStringLiteral("color: #c0392b;"));
    auto* rowsPage = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rowsPage);
    rowsLayout->addWidget(hint);
    rowsLayout->addWidget(chkPolyphonicOnly);
    rowsLayout->addWidget(grdRows, 1);
    rowsLayout->addWidget(lblMessage);
    pcReview->addTab(rowsPage, QStringLiteral("本次词语"));

    // The second page: the remembered readings.
    m_storedFilter->setSourceModel(m_stored);
    m_storedFilter->setFilterKeyColumn(-1);
    m_storedFilter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    grdCorrections->setModel(m_storedFilter);
    grdCorrections->verticalHeader()->hide();
    grdCorrections->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCorrections->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCorrections->setItemDelegateForColumn(PinyinCorrectionListModel::ColRemove, grdColRemove);
    grdCorrections->horizontalHeader()->setSectionResizeMode(PinyinCorrectionListModel::ColPinYin, QHeaderView::Stretch);
    grdCorrections->setColumnWidth(PinyinCorrectionListModel::ColCiYu, 160);
    grdCorrections->setColumnWidth(PinyinCorrectionListModel::ColRiQi, 100);
    grdCorrections->setColumnWidth(PinyinCorrectionListModel::ColRemove, 70);
    edtSearch->setPlaceholderText(QStringLiteral("查找词语或拼音"));
    edtSearch->setClearButtonEnabled(true);
    auto* storedPage = new QWidget;
    auto* storedLayout = new QVBoxLayout(storedPage);
    storedLayout->addWidget(edtSearch);
    storedLayout->addWidget(grdCorrections, 1);
    pcReview->addTab(storedPage, QStringLiteral("已记住的拼音"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* root = new QVBoxLayout(this);
    root->addWidget(pcReview, 1);
    root->addLayout(buttons);

    connect(m_rows, &PinyinReviewModel::refused, this, [this](const QString& why) {
        lblMessage->setText(why);
        WarningBox(why);
    });
    connect(m_rows, &QAbstractItemModel::dataChanged, this, [this] {
        lblMessage->clear();
        applyFilter();
    });
    connect(m_rows, &QAbstractItemModel::modelReset, this, &TfrmPinyinReview::applyFilter);
    connect(chkPolyphonicOnly, &QCheckBox::toggled, this, &TfrmPinyinReview::chkPolyphonicOnlyToggled);
    connect(btnSave, &QPushButton::clicked, this, &TfrmPinyinReview::btnSaveClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmPinyinReview::reject);
    connect(edtSearch, &QLineEdit::textChanged, m_storedFilter, &QSortFilterProxyModel::setFilterFixedString);
    connect(grdColRemove, &ButtonColumnDelegate::buttonClicked, this,
            [this](int row, int) { grdColRemoveClick(row); });

    resize(640, 560);
    RunGuarded([this] { loadStored(); });
}

void TfrmPinyinReview::loadStored()
{
    // The rows read with what every sheet prints with; the second page lists the same rows with their dates.
    m_rows->setStored(LoadRememberedReadings(m_connection.database()));
    m_stored->setCorrections(PinyinCorrectionStore(m_connection).all());
}

void TfrmPinyinReview::applyFilter()
{
    const bool only = chkPolyphonicOnly->isChecked();
    // Nothing to show again and nothing to hide: every row stays as it is.
    if (!only && !m_filtered)
        return;
    m_filtered = only;
    for (int row = 0; row < m_rows->rowCount(); ++row)
        grdRows->setRowHidden(row, only && !m_rows->row(row).polyphonic);
}

void TfrmPinyinReview::chkPolyphonicOnlyToggled(bool)
{
    applyFilter();
}

void TfrmPinyinReview::btnSaveClick()
{
    RunGuarded([this] {
        const std::vector<std::pair<QString, QString>> changes = m_rows->changes();
        if (changes.empty()) {
            lblMessage->setText(QStringLiteral("没有修改过的拼音。"));
            return;
        }
        PinyinCorrectionStore(m_connection).save(changes);
        m_rows->clearChanges();
        loadStored();
        lblMessage->setText(QStringLiteral("已记住 %1 个词语的拼音。").arg(changes.size()));
    });
}

void TfrmPinyinReview::grdColRemoveClick(int row)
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

void TfrmPinyinReview::reject()
{
    if (m_rows->hasChanges() && QuestionBox(QStringLiteral("修改过的拼音还没有保存，现在保存吗？"))) {
        btnSaveClick();
        if (m_rows->hasChanges())
            return; // the save failed and was shown; the changes stay
    }
    QDialog::reject();
}

/*
 * Builds the lines under the entry box and keeps them in step with the box's text. A change to the
 * box only restarts a zero-interval single-shot timer, so all changes made in one turn of the
 * event loop lead to a single refresh. Refresh analyses the box text for the current model, keeps
 * the analysis and shows it. Each slip has a fixed row, in kSlips order, hidden unless the
 * analysis holds a finding for it. A mend button rewrites the box through TypingAid::mend and then
 * refreshes at once.
 */
#include "workbench/entry/TypingAidBar.h"

#include "workbench/entry/EntryText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using TypingAid::Slip;

// The constructor and display pick the slip of row i as kSlips[i], so this order must match
// m_rows, which holds four rows, one per entry here.
constexpr Slip kSlips[] = {Slip::EnumerationComma, Slip::JoinedLines, Slip::CharacterColon, Slip::NoSharedCharacter};

// Gives the suffix of each row's object names, e.g. lblSlipJoinedLines.
QString slipName(Slip slip)
{
    switch (slip) {
    case Slip::EnumerationComma:
        return QStringLiteral("EnumerationComma");
    case Slip::JoinedLines:
        return QStringLiteral("JoinedLines");
    case Slip::CharacterColon:
        return QStringLiteral("CharacterColon");
    case Slip::NoSharedCharacter:
        return QStringLiteral("NoSharedCharacter");
    }
    return {};
}
} // namespace

TypingAidBar::TypingAidBar(QPlainTextEdit* box, QWidget* parent) : QWidget(parent), m_box(box)
{
    setObjectName(QStringLiteral("pnlTypingAid"));
    // The property selector reaches only the slip labels, which set "slip" to true below; the
    // count label is matched by its object name.
    setStyleSheet(QStringLiteral("#lblTypingCount { color: #44546a; }"
                                 "QLabel[slip=\"true\"] { color: #9a3412; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 4, 2, 0);
    layout->setSpacing(3);

    lblTypingCount = new QLabel(this);
    lblTypingCount->setObjectName(QStringLiteral("lblTypingCount"));
    lblTypingCount->setWordWrap(true);
    layout->addWidget(lblTypingCount);

    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Slip slip = kSlips[i];
        SlipRow& row = m_rows[i];
        row.row = new QWidget(this);
        row.row->setObjectName(QStringLiteral("pnlSlip") + slipName(slip));
        auto* rowLayout = new QHBoxLayout(row.row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        row.text = new QLabel(row.row);
        row.text->setObjectName(QStringLiteral("lblSlip") + slipName(slip));
        row.text->setProperty("slip", true);
        row.text->setWordWrap(true);
        // Plain text, so typed text quoted in a finding is never read as markup.
        row.text->setTextFormat(Qt::PlainText);
        rowLayout->addWidget(row.text, 1);
        const QString caption = TypingAid::mendCaption(slip);
        // A slip whose caption is empty gets a label and no button, and row.button stays null.
        if (!caption.isEmpty()) {
            row.button = new QPushButton(caption, row.row);
            row.button->setObjectName(QStringLiteral("btnMend") + slipName(slip));
            // Tab focus only: a click on the button leaves the keyboard focus where it was.
            row.button->setFocusPolicy(Qt::TabFocus);
            connect(row.button, &QPushButton::clicked, this, [this, slip] { mend(slip); });
            rowLayout->addWidget(row.button, 0, Qt::AlignTop);
        }
        row.row->hide();
        layout->addWidget(row.row);
    }

    m_pending.setSingleShot(true);
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, &TypingAidBar::refresh);
    // textChanged restarts the timer instead of refreshing, so a paste or a mend that fires it
    // several times is read once.
    connect(m_box, &QPlainTextEdit::textChanged, &m_pending, qOverload<>(&QTimer::start));
    // Fills the bar from the text already in the box, before any change arrives.
    refresh();
}

void TypingAidBar::setModel(TExportType model)
{
    // The same model would give the same analysis, so nothing is redone.
    if (model == m_model)
        return;
    m_model = model;
    refresh();
}

void TypingAidBar::refresh()
{
    // Stopping the timer keeps a direct call from being followed by a second analysis of the same
    // text.
    m_pending.stop();
    m_analysis = TypingAid::analyse(EntryText::fromBox(m_box), m_model);
    display(m_analysis);
}

void TypingAidBar::display(const TypingAid::Analysis& analysis)
{
    const QString count = TypingAid::countText(analysis);
    lblTypingCount->setText(count);
    lblTypingCount->setVisible(!count.isEmpty());
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const TypingAid::Finding* finding = analysis.find(kSlips[i]);
        // A hidden row keeps its old text; it is set afresh whenever the row is shown again.
        if (finding)
            m_rows[i].text->setText(TypingAid::findingText(*finding));
        m_rows[i].row->setVisible(finding != nullptr);
    }
}

void TypingAidBar::mend(Slip slip)
{
    const QString text = EntryText::fromBox(m_box);
    const QString mended = TypingAid::mend(text, m_model, slip);
    // Writing only on a real change means a slip that cannot be mended adds no step to Undo.
    if (mended != text)
        EntryText::replaceInBox(m_box, mended);
    // Reads at once so the bar shows the mended text without waiting; refresh also stops the timer
    // should the rewrite have started it.
    refresh();
    m_box->setFocus();
}

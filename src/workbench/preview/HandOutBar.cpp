#include "workbench/preview/HandOutBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

HandOutBar::HandOutBar(const QString& entryTitle, QWidget* parent)
    : QWidget(parent), m_entryTitle(HandOut::OneLine(entryTitle)),
      m_nameLine(new QCheckBox(QStringLiteral("姓名、班级、日期栏"), this)), m_subtitle(new QCheckBox(this)),
      m_shuffle(new QCheckBox(QStringLiteral("打乱顺序"), this)), m_seed(new QSpinBox(this)),
      m_newOrder(new QPushButton(QStringLiteral("换一个顺序"), this)),
      m_answers(new QCheckBox(QStringLiteral("附答案"), this))
{
    setObjectName(QStringLiteral("barHandOut"));
    m_nameLine->setObjectName(QStringLiteral("chkNameLine"));
    m_nameLine->setToolTip(QStringLiteral("在标题下加一行“%1”").arg(HandOut::NameLine()));
    m_subtitle->setObjectName(QStringLiteral("chkSubtitle"));
    if (m_entryTitle.isEmpty()) {
        m_subtitle->setText(QStringLiteral("副标题"));
        m_subtitle->setEnabled(false);
        m_subtitle->setToolTip(QStringLiteral("输入框中的内容不是从已保存的记录打开的，没有可用作副标题的标题。"));
    } else {
        m_subtitle->setText(QStringLiteral("副标题：%1").arg(m_entryTitle));
        m_subtitle->setToolTip(QStringLiteral("把已保存记录的标题印在标题下"));
    }
    m_shuffle->setObjectName(QStringLiteral("chkShuffle"));
    m_shuffle->setToolTip(QStringLiteral("按顺序编号打乱各行的顺序；同一个编号总是排出同样的顺序"));
    m_seed->setObjectName(QStringLiteral("spnSeed"));
    m_seed->setRange(0, static_cast<int>(HandOut::MaxSeed));
    // A typed number makes the sheet anew once it is complete, not at every digit.
    m_seed->setKeyboardTracking(false);
    m_seed->setEnabled(false);
    m_newOrder->setObjectName(QStringLiteral("btnNewOrder"));
    m_newOrder->setEnabled(false);
    m_answers->setObjectName(QStringLiteral("chkAnswers"));

    auto* seedLabel = new QLabel(QStringLiteral("顺序编号"), this);
    seedLabel->setBuddy(m_seed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_nameLine);
    layout->addWidget(m_subtitle);
    layout->addSpacing(12);
    layout->addWidget(m_shuffle);
    layout->addWidget(seedLabel);
    layout->addWidget(m_seed);
    layout->addWidget(m_newOrder);
    layout->addSpacing(12);
    layout->addWidget(m_answers);
    layout->addStretch(1);

    connect(m_nameLine, &QCheckBox::toggled, this, &HandOutBar::changed);
    connect(m_subtitle, &QCheckBox::toggled, this, &HandOutBar::changed);
    connect(m_answers, &QCheckBox::toggled, this, &HandOutBar::changed);
    connect(m_shuffle, &QCheckBox::toggled, this, [this](bool on) {
        if (on && !m_seedDrawn)
            drawSeed();
        m_seed->setEnabled(on);
        m_newOrder->setEnabled(on);
        emit changed();
    });
    connect(m_seed, &QSpinBox::valueChanged, this, [this] {
        if (m_shuffle->isChecked())
            emit changed();
    });
    connect(m_newOrder, &QPushButton::clicked, this, [this] {
        drawSeed();
        emit changed();
    });
}

HandOutOptions HandOutBar::options() const
{
    HandOutOptions options;
    options.nameLine = m_nameLine->isChecked();
    if (m_subtitle->isEnabled() && m_subtitle->isChecked())
        options.subtitle = m_entryTitle;
    if (m_shuffle->isChecked())
        options.shuffleSeed = static_cast<quint32>(m_seed->value());
    options.answers = m_answers->isEnabled() && m_answers->isChecked();
    return options;
}

void HandOutBar::setAnswersAvailable(bool available)
{
    const QSignalBlocker blocker(m_answers);
    m_answers->setEnabled(available);
    m_answers->setToolTip(available ? QStringLiteral("在练习卷后另起一页，附上同样顺序的复习资料作答案")
                                    : QStringLiteral("这张本身就印着答案，不另附答案。"));
}

void HandOutBar::drawSeed()
{
    m_seedDrawn = true;
    // Another number, so that the button always changes the order.
    const int old = m_seed->value();
    int seed = old;
    while (seed == old)
        seed = static_cast<int>(HandOut::NewSeed());
    const QSignalBlocker blocker(m_seed); // the caller tells of the change, once
    m_seed->setValue(seed);
}

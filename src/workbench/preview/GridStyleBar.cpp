#include "workbench/preview/GridStyleBar.h"

#include "worksheets/GridSheetLayout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {
constexpr const char16_t* kBoxNames[] = {u"小", u"中", u"大"};
} // namespace

GridStyleBar::GridStyleBar(const GridStyle& style, QWidget* parent)
    : QWidget(parent), m_box(new QComboBox(this)), m_guide(new QComboBox(this)), m_band(new QComboBox(this)),
      m_copies(new QComboBox(this))
{
    setObjectName(QStringLiteral("pnlGridStyle"));
    m_box->setObjectName(QStringLiteral("cbxGridBox"));
    m_guide->setObjectName(QStringLiteral("cbxGridGuides"));
    m_band->setObjectName(QStringLiteral("cbxPinyinBand"));
    m_copies->setObjectName(QStringLiteral("cbxTracingCopies"));
    m_copies->setToolTip(QStringLiteral("生字描红：每个字后面的灰色描红字个数"));
    int index = 0;
    for (const int size : GridGeometry::BoxSizes) {
        m_box->addItem(QStringLiteral("%1（%2 毫米）").arg(QString::fromUtf16(kBoxNames[index++])).arg(size), size);
    }
    m_guide->addItem(QStringLiteral("田字格"), static_cast<int>(BoxGuides::Tian));
    m_guide->addItem(QStringLiteral("米字格"), static_cast<int>(BoxGuides::Mi));
    m_band->addItem(QStringLiteral("无格线"), static_cast<int>(PinyinBand::Plain));
    m_band->addItem(QStringLiteral("四线三格"), static_cast<int>(PinyinBand::FourLines));
    for (int copies = GridStyle::MinCopies; copies <= GridStyle::MaxCopies; ++copies)
        m_copies->addItem(QStringLiteral("描红 %1 个").arg(copies), copies);
    m_box->setCurrentIndex(std::max(m_box->findData(style.box), 0));
    m_copies->setCurrentIndex(std::max(m_copies->findData(style.copies), 0));
    m_guide->setCurrentIndex(std::max(m_guide->findData(static_cast<int>(style.guides)), 0));
    m_band->setCurrentIndex(std::max(m_band->findData(static_cast<int>(style.band)), 0));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("格子："), this));
    layout->addWidget(m_box);
    layout->addWidget(m_copies);
    layout->addWidget(m_guide);
    layout->addWidget(new QLabel(QStringLiteral("拼音："), this));
    layout->addWidget(m_band);

    connect(m_box, &QComboBox::currentIndexChanged, this, [this] { emit styleChanged(this->style()); });
    connect(m_guide, &QComboBox::currentIndexChanged, this, [this] { emit styleChanged(this->style()); });
    connect(m_band, &QComboBox::currentIndexChanged, this, [this] { emit styleChanged(this->style()); });
    connect(m_copies, &QComboBox::currentIndexChanged, this, [this] { emit styleChanged(this->style()); });
}

GridStyle GridStyleBar::style() const
{
    GridStyle style;
    style.box = m_box->currentData().toInt();
    style.guides = static_cast<BoxGuides>(m_guide->currentData().toInt());
    style.band = static_cast<PinyinBand>(m_band->currentData().toInt());
    style.copies = m_copies->currentData().toInt();
    return style;
}

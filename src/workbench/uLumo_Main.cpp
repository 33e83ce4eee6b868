/*
 * Builds and runs the main window. It holds a ribbon whose active tab is the entry mode, an entry
 * page with the text box and the saved-entry grid side by side, a companion page, and a backstage
 * page that covers both. Ribbon actions read the box through entryText() and pass the work on to
 * EntryStore, the sheet exporter, the pinyin review dialog or user dialogs, most of them inside
 * RunGuarded. Order matters: buildRibbon and buildPages create the widgets that the constructor
 * then wires, and FormCreate runs last. FormCreate sizes the window, activates the first tab
 * before connecting tabChanged, restores the draft and loads the pages. A non-spontaneous show
 * then loads the list for the current mode.
 */
#include "workbench/uLumo_Main.h"

#include "base/CommandGuard.h"
#include "base/UserDialogs.h"
#include "pinyin/PinyinCorrections.h"
#include "store/EntryListModel.h"
#include "store/EntryStore.h"
#include "store/PinyinCorrectionStore.h"
#include "store/StoreError.h"
#include "store/udmMain.h"
#include "workbench/WorkAreaFit.h"
#include "workbench/WorkbenchFonts.h"
#include "workbench/entry/EntryDraft.h"
#include "workbench/entry/EntryText.h"
#include "workbench/entry/TypingAidBar.h"
#include "workbench/list/ButtonColumnDelegate.h"
#include "workbench/list/EntryGridView.h"
#include "workbench/list/HeaderFilter.h"
#include "workbench/list/uNeiRong_Edit.h"
#include "workbench/pages/CompanionPages.h"
#include "workbench/preview/PrintPreview.h"
#include "workbench/review/PinyinReview.h"
#include "workbench/ribbon/BackstageView.h"
#include "workbench/ribbon/GlyphIcon.h"
#include "workbench/ribbon/RibbonBar.h"
#include "workbench/ribbon/RibbonGroup.h"
#include "worksheets/DocumentOpener.h"
#include "worksheets/SheetRequest.h"
#include "worksheets/Worksheets.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString HintCiYu = QStringLiteral("输入词语（词与词以逗号分开），就可以输出了！");
const QString HintDuoYinZ = QStringLiteral("每行对应一个多音字。如“划”，输入“计划,划船” ，就可以输出了！");
const QString ContactLine = QStringLiteral("Pavex Lumo　联系方式：QQ（待定）　电话（待定）　QQ群（待定）");
// GridWidth is the list's starting width in pixels; FormCreate gives the first pane of the
// splitter whatever remains.
constexpr int GridWidth = 450;
// ModeCiYu and ModeDuoYinZ are ribbon tab indexes, in the order buildRibbon adds the tabs.
// modeIndex() is compared against them and is also passed to the store as the mode.
constexpr int ModeCiYu = 0;
constexpr int ModeDuoYinZ = 1;

// Names the entry, so that a click on the wrong row is noticed before the entry is gone. An entry without a
// title gets the question without empty quotes.
QString DeleteQuestion(const QString& title)
{
    // A title such as abc is set in the question inside “”, while an empty title puts nothing
    // there.
    return QStringLiteral("是否确认要删除当前记录%1?")
        .arg(title.isEmpty() ? QString() : QStringLiteral("“") + title + QStringLiteral("”"));
}
} // namespace

const QString TfrmLumo_Main::BackupSuffix = QStringLiteral("zip");
const QString TfrmLumo_Main::BackupFilter = QStringLiteral("备份文件|*.zip");

TfrmLumo_Main::TfrmLumo_Main(TdmMain& dataModule, const QString& applicationName, QWidget* parent)
    : QMainWindow(parent), m_dm(dataModule)
{
    setObjectName(QStringLiteral("frmLumo_Main"));
    setFont(WorkbenchFonts::windowFont());

    buildRibbon();
    buildPages();

    auto* work = new QWidget(this);
    work->setObjectName(QStringLiteral("pnlWork"));
    auto* workLayout = new QVBoxLayout(work);
    workLayout->setContentsMargins(0, 0, 0, 0);
    workLayout->setSpacing(0);
    workLayout->addWidget(rbnMain);
    workLayout->addWidget(pcMain, 1);

    // The backstage page covers ribbon and content alike while it is open.
    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("pnlBody"));
    // Index 0 is the work page; showBackstage returns to it by that index.
    m_body->addWidget(work);
    m_body->addWidget(bgViewMain);
    setCentralWidget(m_body);

    rbnStatusMain = new QStatusBar(this);
    rbnStatusMain->setObjectName(QStringLiteral("rbnStatusMain"));
    rbnStatusMain->setSizeGripEnabled(true);
    auto* contact = new QLabel(ContactLine, rbnStatusMain);
    contact->setObjectName(QStringLiteral("rbnStatusMainPanel"));
    contact->setFixedWidth(400);
    contact->setFont(WorkbenchFonts::statusFont());
    rbnStatusMain->addWidget(contact);
    lblDocumentSaved = new QLabel(rbnStatusMain);
    lblDocumentSaved->setObjectName(QStringLiteral("lblDocumentSaved"));
    lblDocumentSaved->setFont(WorkbenchFonts::statusFont());
    lblDocumentSaved->setTextFormat(Qt::RichText);
    // The label shows rich text with links. Activating a link goes through the linkActivated
    // connection below and does not open the link by itself.
    lblDocumentSaved->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    rbnStatusMain->addWidget(lblDocumentSaved, 1);
    auto* entryCount = new EntryCountLabel(entries().listFilter(), rbnStatusMain);
    entryCount->setFont(WorkbenchFonts::statusFont());
    // Permanent widgets sit at the right end of the status bar and are not covered by temporary
    // messages.
    rbnStatusMain->addPermanentWidget(entryCount);
    setStatusBar(rbnStatusMain);

    m_opener = new DocumentOpener(this);
    m_opener->setObjectName(QStringLiteral("documentOpener"));
    // Failures to open a folder are reported through openerFailed, not from the link handler.
    connect(m_opener, &DocumentOpener::failed, this, &TfrmLumo_Main::openerFailed);
    // The link carries the folder to open.
    connect(lblDocumentSaved, &QLabel::linkActivated, m_opener, [this](const QString& link) {
        // QUrl::toLocalFile turns a file link into a path; a link with any other scheme gives an
        // empty string.
        m_opener->open(QUrl(link).toLocalFile());
    });
    // An empty runner installs the default one, which exports through RunExporter.
    setExportRunner({});
    setDocumentsFolder(QString());

    grdLumo->bind(entries().listModel(), entries().listCursor());
    // The open, delete and preview columns report a row and a button index. The row is made
    // current first because the handlers act on the store's current entry.
    connect(grdLumo->openColumn(), &ButtonColumnDelegate::buttonClicked, this, [this](int row, int button) {
        makeRowCurrent(row);
        grdColOpenPropertiesButtonClick(grdLumo->openColumn(), button);
    });
    connect(grdLumo->deleteColumn(), &ButtonColumnDelegate::buttonClicked, this, [this](int row, int button) {
        makeRowCurrent(row);
        grdColDelPropertiesButtonClick(grdLumo->deleteColumn(), button);
    });
    connect(grdLumo->previewColumn(), &ButtonColumnDelegate::buttonClicked, this,
            [this](int row, int) { dropDownPreview(row); });

    // FormCreate runs last, once every widget and connection exists.
    FormCreate(applicationName);
}

TfrmLumo_Main::~TfrmLumo_Main()
{
    // The draft is saved in the destructor body, before FormDestroy and before Qt deletes the
    // child widgets, while the text box it reads still exists.
    m_draft->save();
    FormDestroy();
}

QAction* TfrmLumo_Main::makeAction(const QString& name, const QString& caption, int tag, const QString& glyph,
                                   const QColor& tile)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    // The tag goes into the action's data, and runExport reads it back from there as the sheet
    // number.
    action->setData(tag);
    action->setIcon(GlyphIcon(glyph, tile));
    // Large ribbon buttons break their caption at the space; the caption itself keeps it.
    QString shown = caption;
    // 根据拼音 写汉字 therefore shows on two lines, 根据拼音 over 写汉字, while text() keeps the one-line
    // caption.
    shown.replace(QLatin1Char(' '), QLatin1Char('\n'));
    action->setIconText(shown);
    return action;
}

void TfrmLumo_Main::buildRibbon()
{
    // An export action carries the number of its sheet within the model, as lumo-worksheet's --kind does.
    const auto sheetNumber = [](SheetKind kind) { return SheetInfo(kind).number; };
    const QColor exportTile(0x2b, 0x57, 0x9a);
    const QColor dataTile(0x21, 0x73, 0x46);
    actCiYu_Export_Juan_HanZi =
        makeAction(QStringLiteral("actCiYu_Export_Juan_HanZi"), QStringLiteral("根据拼音 写汉字"),
                   sheetNumber(SheetKind::CharactersFromPinyin), QStringLiteral("字"), exportTile);
    actCiYu_Export_Juan_PinYin =
        makeAction(QStringLiteral("actCiYu_Export_Juan_PinYin"), QStringLiteral("根据汉字 写拼音"),
                   sheetNumber(SheetKind::PinyinFromWords), QStringLiteral("拼"), exportTile);
    actCiYu_Export_ZiLiao = makeAction(QStringLiteral("actCiYu_Export_ZiLiao"), QStringLiteral("输出资料"),
                                       sheetNumber(SheetKind::WordReview), QStringLiteral("资"), exportTile);
    // The writing-grid sheets, on the same command.
    actCiYu_Export_TianZiGe = makeAction(QStringLiteral("actCiYu_Export_TianZiGe"), QStringLiteral("看拼音 写词语"),
                                         sheetNumber(SheetKind::WordsInGrid), QStringLiteral("田"), exportTile);
    actCiYu_Export_MiaoHong = makeAction(QStringLiteral("actCiYu_Export_MiaoHong"), QStringLiteral("生字 描红"),
                                         sheetNumber(SheetKind::CharacterTracing), QStringLiteral("描"), exportTile);
    actDuoYinZ_Export_Juan = makeAction(QStringLiteral("actDuoYinZ_Export_Juan"), QStringLiteral("写出拼音 并组词"),
                                        sheetNumber(SheetKind::PolyphonicTest), QStringLiteral("多"), exportTile);
    actDuoYinZ_Export_ZiLiao = makeAction(QStringLiteral("actDuoYinZ_Export_ZiLiao"), QStringLiteral("输出资料"),
                                          sheetNumber(SheetKind::PolyphonicReview), QStringLiteral("资"), exportTile);
    // Only the export actions' tags are ever read, by runExport; the 0 given to the other actions
    // is not used.
    actClearData = makeAction(QStringLiteral("actClearData"), QStringLiteral("清空 录入框"), 0, QStringLiteral("清"),
                              QColor(0xc0, 0x39, 0x2b));
    actSaveData = makeAction(QStringLiteral("actSaveData"), QStringLiteral("保存当前 编辑数据"), 0,
                             QStringLiteral("存"), dataTile);

    actReviewPinyin = makeAction(QStringLiteral("actReviewPinyin"), QStringLiteral("校对拼音"), 0, QStringLiteral("校"),
                                 exportTile);
    connect(actReviewPinyin, &QAction::triggered, this, &TfrmLumo_Main::actReviewPinyinExecute);
    // The five 词语 export actions share one handler and the two 多音字 ones share another. Each passes
    // its own action along, so its tag picks the sheet.
    for (QAction* action : {actCiYu_Export_Juan_HanZi, actCiYu_Export_Juan_PinYin, actCiYu_Export_ZiLiao,
                            actCiYu_Export_TianZiGe, actCiYu_Export_MiaoHong})
        connect(action, &QAction::triggered, this, [this, action] { actCiYu_Export_Juan_HanZiExecute(action); });
    for (QAction* action : {actDuoYinZ_Export_Juan, actDuoYinZ_Export_ZiLiao})
        connect(action, &QAction::triggered, this, [this, action] { actDuoYinZ_Export_JuanExecute(action); });
    connect(actClearData, &QAction::triggered, this, [this] { actClearDataExecute(actClearData); });
    connect(actSaveData, &QAction::triggered, this, [this] { actSaveDataExecute(actSaveData); });

    rbnMain = new RibbonBar(QStringLiteral("rbnMain"), QStringLiteral("数据备份、还原与帮助"), this);

    // The colour buttons carry no command; the look changes only through the settings file.
    rbnMain->addQuickAccessButton(QStringLiteral("btnBlack"), QStringLiteral("黑色"),
                                  ColourIcon(QColor(0x30, 0x30, 0x30)));
    rbnMain->addQuickAccessButton(QStringLiteral("btnSilver"), QStringLiteral("银色"),
                                  ColourIcon(QColor(0xc8, 0xcc, 0xd2)));
    rbnMain->addQuickAccessButton(QStringLiteral("btnBlue"), QStringLiteral("蓝色"),
                                  ColourIcon(QColor(0x2b, 0x57, 0x9a)));
    rbnMain->addQuickAccessButton(QStringLiteral("btnCamera"), QStringLiteral("棕色"),
                                  ColourIcon(QColor(0x8b, 0x5a, 0x2b)));
    btn8 = rbnMain->addQuickAccessButton(QStringLiteral("btn8"), QStringLiteral("优化数据库"),
                                         GlyphIcon(QStringLiteral("优"), dataTile, 16));
    connect(btn8, &QToolButton::clicked, this, &TfrmLumo_Main::btn8Click);

    rbnTabCiYu = rbnMain->addTab(QStringLiteral("rbnTabCiYu"), QStringLiteral("词语"));
    barExport_CiYu = rbnMain->addGroup(rbnTabCiYu, QStringLiteral("barExport_CiYu"), QStringLiteral("输出－词语"));
    // A width of 68 makes these buttons the same size. The save button and the first two 多音字
    // buttons size themselves.
    barExport_CiYu->addLargeButton(QStringLiteral("btn1"), actCiYu_Export_Juan_HanZi, 68);
    barExport_CiYu->addLargeButton(QStringLiteral("btn2"), actCiYu_Export_Juan_PinYin, 68);
    barExport_CiYu->addLargeButton(QStringLiteral("btn3"), actCiYu_Export_ZiLiao, 68);
    barExport_CiYu->addLargeButton(QStringLiteral("btnTianZiGe_CiYu"), actCiYu_Export_TianZiGe, 68);
    barExport_CiYu->addLargeButton(QStringLiteral("btnMiaoHong_CiYu"), actCiYu_Export_MiaoHong, 68);
    // The same actReviewPinyin backs a button on both tabs. The dialog picks its model from the
    // tab that is active when it runs.
    barExport_CiYu->addLargeButton(QStringLiteral("btnReviewPinyin_CiYu"), actReviewPinyin, 68);
    // The preview button is given a callback that builds a fresh PrintPreviewSource from the
    // current state each time it is called.
    AddPrintPreviewButton(barExport_CiYu, this, etCiYu, [this] { return printPreviewSource(); });
    barData_Operate_CiYu =
        rbnMain->addGroup(rbnTabCiYu, QStringLiteral("barData_Operate_CiYu"), QStringLiteral("数据操作－词语"));
    barData_Operate_CiYu->addLargeButton(QStringLiteral("btn6"), actClearData, 68);
    barData_Operate_CiYu->addLargeButton(QStringLiteral("btn7"), actSaveData);

    rbnTabDuoYinZ = rbnMain->addTab(QStringLiteral("rbnTabDuoYinZ"), QStringLiteral("多音字"));
    barExport_DuoYinZ =
        rbnMain->addGroup(rbnTabDuoYinZ, QStringLiteral("barExport_DuoYinZ"), QStringLiteral("输出－多音字"));
    barExport_DuoYinZ->addLargeButton(QStringLiteral("btn4"), actDuoYinZ_Export_Juan);
    barExport_DuoYinZ->addLargeButton(QStringLiteral("btn5"), actDuoYinZ_Export_ZiLiao);
    barExport_DuoYinZ->addLargeButton(QStringLiteral("btnReviewPinyin_DuoYinZ"), actReviewPinyin, 68);
    AddPrintPreviewButton(barExport_DuoYinZ, this, etDuoYinZ, [this] { return printPreviewSource(); });
    // The same two items as on the 词语 tab, each placed a second time.
    barDataOperate_DuoYinZ =
        rbnMain->addGroup(rbnTabDuoYinZ, QStringLiteral("barDataOperate_DuoYinZ"), QStringLiteral("数据操作－多音字"));
    // The same two actions back a second pair of buttons, so both pairs trigger one handler and
    // share the actions' enabled state.
    barDataOperate_DuoYinZ->addLargeButton(QStringLiteral("btn6"), actClearData, 68);
    barDataOperate_DuoYinZ->addLargeButton(QStringLiteral("btn7"), actSaveData);

    rbnTabZiLiao_Quilmet = rbnMain->addTab(QStringLiteral("rbnTabZiLiao_Quilmet"), QStringLiteral("PavexQuilmet"));
    barHome = rbnMain->addGroup(rbnTabZiLiao_Quilmet, QStringLiteral("barHome"), QStringLiteral("官方资料"));
    // The companion-page buttons; their pages come with the companion browser.
    const struct
    {
        const char* name;
        const char* caption;
        const char* glyph;
    } companions[] = {
        {"btnIntroduction_Quilmet", "Quilmet 软件介绍", "介"},
        {"btn10", "Quilmet 学习方法", "学"},
        {"btn11", "Quilmet操作 教学视频", "视"},
        {"btn12", "Quilmet软件 实战交流", "交"},
        {"btn9", "官方网站", "网"},
        {"btn13", "联系方式", "联"},
    };
    // Tags run from 0 to 5 in array order, so 官方网站 gets 4. The same number is stored as the
    // action's data and as the button's Tag property.
    int tag = 0;
    for (const auto& companion : companions) {
        auto* action = makeAction(QString::fromUtf8(companion.name) + QStringLiteral("Action"),
                                  QString::fromUtf8(companion.caption), tag, QString::fromUtf8(companion.glyph),
                                  QColor(0x6a, 0x4c, 0x93));
        QToolButton* button = barHome->addLargeButton(QString::fromUtf8(companion.name), action);
        button->setProperty("Tag", tag);
        ++tag;
    }

    bgViewMain = new BackstageView(this);
    // Opening and leaving the backstage page go through showBackstage; its backup, restore and
    // folder buttons go to the window's handlers.
    connect(rbnMain, &RibbonBar::applicationButtonClicked, this, [this] { showBackstage(true); });
    connect(bgViewMain, &BackstageView::backRequested, this, [this] { showBackstage(false); });
    connect(bgViewMain->backupButton(), &QPushButton::clicked, this, &TfrmLumo_Main::btnBackupClick);
    connect(bgViewMain->restoreButton(), &QPushButton::clicked, this, &TfrmLumo_Main::btnRestoreClick);
    connect(bgViewMain->documentsFolderButton(), &QPushButton::clicked, this, &TfrmLumo_Main::btnDocumentsFolderClick);
}

void TfrmLumo_Main::buildPages()
{
    pcMain = new QStackedWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));

    tsLuRu = new QWidget(pcMain);
    tsLuRu->setObjectName(QStringLiteral("tsLuRu"));
    grpMain = new QGroupBox(tsLuRu);
    grpMain->setObjectName(QStringLiteral("grpMain"));
    // The long mode hint must not keep the splitter from narrowing the entry box.
    grpMain->setMinimumWidth(160);
    mmoMain = new QPlainTextEdit(grpMain);
    mmoMain->setObjectName(QStringLiteral("mmoMain"));
    mmoMain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoMain->setFont(WorkbenchFonts::entryFont());
    // An emptied box holds no saved entry's text any more.
    connect(mmoMain, &QPlainTextEdit::textChanged, this, [this] {
        if (mmoMain->document()->isEmpty())
            m_entryTitle.clear();
    });
    auto* groupLayout = new QVBoxLayout(grpMain);
    groupLayout->setContentsMargins(4, 4, 4, 4);
    groupLayout->addWidget(mmoMain);
    // The typing aid bar is tied to the entry box and sits under it in the group;
    // rbnMainTabChanged switches its model with the mode.
    m_typingAid = new TypingAidBar(mmoMain, grpMain);
    groupLayout->addWidget(m_typingAid);

    grdLumo = new EntryGridView(tsLuRu);

    split1 = new QSplitter(Qt::Horizontal, tsLuRu);
    split1->setObjectName(QStringLiteral("split1"));
    split1->setHandleWidth(4);
    split1->setChildrenCollapsible(false);
    split1->addWidget(grpMain);
    split1->addWidget(grdLumo);
    // The list keeps its width when the window grows; the entry box takes the rest.
    split1->setStretchFactor(0, 1);
    split1->setStretchFactor(1, 0);
    auto* entryLayout = new QVBoxLayout(tsLuRu);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    entryLayout->addWidget(split1);

    tsQuilmet = new QWidget(pcMain);
    tsQuilmet->setObjectName(QStringLiteral("tsQuilmet"));
    wbQuilmetHost = new QWidget(tsQuilmet);
    wbQuilmetHost->setObjectName(QStringLiteral("wbQuilmetHost"));
    auto* quilmetLayout = new QVBoxLayout(tsQuilmet);
    quilmetLayout->setContentsMargins(0, 0, 0, 0);
    quilmetLayout->addWidget(wbQuilmetHost);

    // Never shown: it carries the preview that the list's 内容 column drops down.
    tsInvisible = new QWidget(pcMain);
    tsInvisible->setObjectName(QStringLiteral("tsInvisible"));
    // A Qt::Popup frame is a top-level window that closes on a click outside it. dropDownPreview
    // places it in global screen coordinates.
    m_popup = new QFrame(tsInvisible, Qt::Popup);
    m_popup->setObjectName(QStringLiteral("pnlPopup"));
    m_popup->setFrameShape(QFrame::StyledPanel);
    mmoPopup = new QPlainTextEdit(m_popup);
    mmoPopup->setObjectName(QStringLiteral("mmoPopup"));
    mmoPopup->setReadOnly(true);
    mmoPopup->setFont(WorkbenchFonts::entryFont());
    mmoPopup->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(1, 1, 1, 1);
    popupLayout->addWidget(mmoPopup);
    // The popup has a fixed starting size; dropDownPreview reads its width and height to place it.
    m_popup->resize(360, 220);

    // Pages are chosen with setCurrentWidget, never by index, so this order only sets which page
    // the stack shows first.
    pcMain->addWidget(tsLuRu);
    pcMain->addWidget(tsQuilmet);
    pcMain->addWidget(tsInvisible);
}

void TfrmLumo_Main::FormCreate(const QString& applicationName)
{
    setWindowTitle(applicationName);

    // Sized to the desktop's work area, frame included, rather than maximised.
    WorkAreaFit::apply(this);

    pcMain->setCurrentWidget(tsLuRu);

    // Only after the first tab is active does a change of tab run its handler.
    rbnMain->setActiveTabIndex(ModeCiYu);
    connect(rbnMain, &RibbonBar::tabChanged, this, &TfrmLumo_Main::rbnMainTabChanged);

    // Before the window is laid out, the splitter's width may not be final, so the larger of it
    // and the window width is used. For example, a 1200-pixel window and a 4-pixel handle give
    // panes of 746 and 450. On a narrow window, qMax keeps the first pane at least 1 pixel wide.
    const int total = qMax(split1->width(), width());
    split1->setSizes({qMax(total - GridWidth - split1->handleWidth(), 1), GridWidth});

    // The box is cleared first, so the restored draft becomes its whole content.
    mmoMain->clear();
    // What was typed when the window last went comes back, without a question.
    m_draft = new EntryDraft(mmoMain, AppFolder(), this);
    m_draft->restore();
    grpMain->setTitle(HintCiYu);

    LoadPages();
}

void TfrmLumo_Main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is restored
    // from minimised. Only a show the program asks for reloads the list.
    if (!event->spontaneous())
        FormShow();
}

void TfrmLumo_Main::FormShow()
{
    RunGuarded([this] { GetData(); });
}

void TfrmLumo_Main::FormDestroy()
{
    // The two browsers, and the renderers behind them, go before the rest of the window.
    delete wbQuilmet;
    delete wbHelp;
}

int TfrmLumo_Main::modeIndex() const
{
    return rbnMain->activeTabIndex();
}

QString TfrmLumo_Main::entryText() const
{
    return EntryText::fromBox(mmoMain);
}

void TfrmLumo_Main::setExportRunner(ExportRunner runner)
{
    if (!runner) {
        // The default runner reads the remembered readings on each export and passes the current
        // folder and grid style. All of these are read through this when the runner is called, not
        // when it is set.
        runner = [this](const QString& text, TExportType model, int kind) {
            const PinyinCorrections corrections = rememberedReadings();
            return RunExporter(text, model, kind, m_documentsFolder, &corrections, m_gridStyle);
        };
    }
    m_exportRunner = std::move(runner);
}

PrintPreviewSource TfrmLumo_Main::printPreviewSource()
{
    // The source is built fresh for each preview from the current box, readings, folder and entry
    // title.
    PrintPreviewSource source(entryText(), rememberedReadings(), m_documentsFolder, m_entryTitle);
    source.gridStyle = m_gridStyle;
    // A choice in the preview is the style of the next preview and of the buttons' sheets, and is kept.
    source.gridStyleChosen = [this](const GridStyle& style) {
        // An unchanged style emits nothing.
        if (m_gridStyle == style)
            return;
        m_gridStyle = style;
        emit gridStyleChanged(style);
    };
    source.pdfSaved = [this](const QString& path) { showSaved(path); };
    return source;
}

PinyinCorrections TfrmLumo_Main::rememberedReadings() const
{
    // Read once for the whole sheet. A database that cannot be read must not stop the sheet, but the teacher
    // is told that it prints the dictionary's readings, not the corrected ones.
    try {
        return entries().rememberedReadings();
    } catch (const StoreError& error) {
        WarningBox(QStringLiteral("无法读取已记住的拼音，这份练习卷将使用词典的读音。\n") + QString::fromUtf8(error.what()));
        return {};
    }
}

EntryStore& TfrmLumo_Main::entries() const
{
    return m_dm.entries;
}

void TfrmLumo_Main::GetData()
{
    entries().showMode(modeIndex());
}

void TfrmLumo_Main::rbnMainTabChanged()
{
    RunGuarded([this] {
        // Only the companion tab shows the companion page; every other tab shows the entry page.
        pcMain->setCurrentWidget(rbnMain->activeTab() == rbnTabZiLiao_Quilmet ? tsQuilmet : tsLuRu);
        const int mode = modeIndex();
        if (mode == ModeCiYu)
            grpMain->setTitle(HintCiYu);
        else if (mode == ModeDuoYinZ)
            grpMain->setTitle(HintDuoYinZ);
        // The typing aid follows the two entry modes only; on the companion tab it keeps its last
        // model.
        if (mode == ModeCiYu || mode == ModeDuoYinZ)
            m_typingAid->setModel(mode == ModeDuoYinZ ? etDuoYinZ : etCiYu);
        GetData();
    });
}

void TfrmLumo_Main::showBackstage(bool show)
{
    // The drop-down preview is hidden first, so it never floats over the backstage page.
    m_popup->hide();
    // Index 0 is the work page added in the constructor. The cast gives both branches of the
    // conditional the same QWidget* type.
    m_body->setCurrentWidget(show ? static_cast<QWidget*>(bgViewMain) : m_body->widget(0));
    if (show)
        bgViewMain->setFocus();
}

void TfrmLumo_Main::actClearDataExecute(QObject*)
{
    RunGuarded([this] {
        if (QuestionBox(QStringLiteral("确认要清除吗?")))
            mmoMain->clear();
    });
}

void TfrmLumo_Main::actSaveDataExecute(QObject*)
{
    RunGuarded([this] {
        QString title;
        // The title is asked for only when the store calls this callback. The answer is captured
        // by reference and kept as m_entryTitle only when the outcome is Saved.
        const auto askTitle = [&title] {
            title = UserDialogs().inputBox(QStringLiteral("标题(关键字)"), QStringLiteral("请输入:"),
                                           QStringLiteral("自录内容"));
            return title;
        };
        const EntryStore::SaveOutcome outcome = entries().save(entryText(), modeIndex(), askTitle);
        if (outcome == EntryStore::SaveOutcome::NothingToSave)
            WarningBox(QStringLiteral("没有要储存的内容!"));
        else if (outcome == EntryStore::SaveOutcome::Saved)
            m_entryTitle = title;
    });
}

QString TfrmLumo_Main::GetNeiRong()
{
    return entries().currentContent();
}

void TfrmLumo_Main::makeRowCurrent(int row)
{
    RunGuarded([this, row] { entries().setCurrentRow(row); });
}

void TfrmLumo_Main::grdColOpenPropertiesButtonClick(QObject*, int buttonIndex)
{
    RunGuarded([this, buttonIndex] {
        // Button 0 replaces the box with the current entry; button 1 appends the entry to what is
        // already typed.
        if (buttonIndex == 0) {
            // One step that Undo takes back: text typed and not saved is not lost to a click on 打开.
            EntryText::replaceInBox(mmoMain, GetNeiRong());
            mmoMain->moveCursor(QTextCursor::Start);
            // An empty entry leaves no title, matching the textChanged rule set up in buildPages.
            m_entryTitle = mmoMain->document()->isEmpty() ? QString() : entries().currentTitle();
        } else if (buttonIndex == 1) {
            const QString content = GetNeiRong();
            // The appended entry is set off by a space and a line break, and the text already in
            // the box stays.
            EntryText::appendToBox(mmoMain, QStringLiteral(" \r\n") + content);
        }
    });
}

void TfrmLumo_Main::grdColDelPropertiesButtonClick(QObject*, int buttonIndex)
{
    RunGuarded([this, buttonIndex] {
        if (buttonIndex == 0) {
            // The question is asked only when there is a current entry, and the entry is deleted
            // only on a yes.
            if (entries().hasCurrent() && QuestionBox(DeleteQuestion(entries().currentTitle())))
                entries().deleteCurrent();
        } else if (buttonIndex == 1) {
            // Button 1 edits the current entry in a modal dialog, and the list is refreshed only
            // when the dialog is accepted.
            TfrmNeiRong_Edit dialog(entries(), this);
            dialog.id = entries().currentId();
            if (dialog.exec() == QDialog::Accepted)
                entries().refresh();
        }
    });
}

bool TfrmLumo_Main::grdColNeiRongPreviewPropertiesPopup(QObject*)
{
    // dropDownPreview opens the popup only when this returns true.
    return RunGuarded([this] { EntryText::toBox(mmoPopup, GetNeiRong()); });
}

void TfrmLumo_Main::dropDownPreview(int row)
{
    makeRowCurrent(row);
    if (!grdColNeiRongPreviewPropertiesPopup(grdLumo->previewColumn()))
        return;
    // Under the cell, its right edge on the cell's, kept on the screen.
    const QRect cell = grdLumo->visualRect(grdLumo->model()->index(row, EntryListModel::ColNeiRongPreview));
    // For example, a cell whose right edge is at x 599 and a popup 360 wide give a left edge of
    // 240, so both right edges meet at 599. The top is one pixel below the cell.
    QPoint topLeft = grdLumo->viewport()->mapToGlobal(QPoint(cell.right() + 1 - m_popup->width(), cell.bottom() + 1));
    if (const QScreen* area = grdLumo->screen()) {
        const QRect bounds = area->availableGeometry();
        // X is clamped into the screen's available area, and qMax keeps that range valid when the
        // popup is wider than the screen. A popup that would run past the bottom is flipped above
        // the cell instead.
        topLeft.setX(qBound(bounds.left(), topLeft.x(), qMax(bounds.left(), bounds.right() + 1 - m_popup->width())));
        if (topLeft.y() + m_popup->height() > bounds.bottom() + 1)
            topLeft.setY(grdLumo->viewport()->mapToGlobal(cell.topLeft()).y() - m_popup->height());
    }
    m_popup->move(topLeft);
    m_popup->show();
    // The preview starts at the top of its text and takes focus, so the keyboard scrolls it at
    // once.
    mmoPopup->moveCursor(QTextCursor::Start);
    mmoPopup->setFocus();
}

void TfrmLumo_Main::actCiYu_Export_Juan_HanZiExecute(QObject* sender)
{
    runExport(sender, etCiYu);
}

void TfrmLumo_Main::actDuoYinZ_Export_JuanExecute(QObject* sender)
{
    runExport(sender, etDuoYinZ);
}

QString TfrmLumo_Main::RunExporter(const QString& entryText, TExportType model, int kind,
                                   const QString& documentsFolder, const PinyinCorrections* corrections,
                                   const GridStyle& gridStyle)
{
    // Every export action carries a number its model has.
    const std::optional<SheetKind> sheet = FindSheetKind(model, kind);
    // A number the model does not have gives an empty path, and no sheet is made.
    if (!sheet)
        return {};
    SheetRequest request;
    request.entryText = entryText;
    request.kind = *sheet;
    // request.corrections points at the caller's object, which must live until makeSheet returns.
    // The default runner keeps it on its stack for the whole call.
    request.corrections = corrections;
    request.gridStyle = gridStyle;
    request.documentsFolder = documentsFolder;
    return makeSheet(request).path();
}

void TfrmLumo_Main::actReviewPinyinExecute()
{
    RunGuarded([this] {
        // The model follows the active tab: 多音字 uses etDuoYinZ, and every other tab, the companion
        // one included, uses etCiYu.
        PinyinReviewDialog dialog(entries().connection(), entryText(), modeIndex() == ModeDuoYinZ ? etDuoYinZ : etCiYu, this);
        // The dialog is modal and lives on the stack only for this call.
        dialog.exec();
    });
}

void TfrmLumo_Main::runExport(QObject* sender, TExportType model)
{
    RunGuarded([this, sender, model] {
        const QString text = entryText();
        // A text without a word (blanks, separators, line breaks) would only make an empty sheet.
        if (NothingToExport(text, model)) {
            WarningBox(NothingToExportText());
            return;
        }
        const auto* action = qobject_cast<const QAction*>(sender);
        // The sheet number is the action's tag; a sender that is not an action gives 0.
        const int kind = action ? action->data().toInt() : 0;
        // The runner's path, which may be empty, is passed straight to documentSaved.
        documentSaved(m_exportRunner(text, model, kind));
    });
}

// Takes the pictures of the program for the help page and the README from the real windows.
// Run by hand when the windows change (under Xvfb for the pictures of dropped-down previews):
//   cmake --build <build> --target lumo-take-screenshots
// It works in a temporary copy of the application folder with a few sample entries, and writes
// custom/pages/images/help-*.png, docs/screenshots/look-*.png, main-*.png, edit-dialog.png, list-filter.png,
// typing-aid.png, print-preview.png and review-pinyin.png in the source tree. The help page shows the pictures
// of docs/screenshots/ as well, so a picture that both show is written once, there.

#include "app/Skin.h"
#include "app/UDevExpressToChinese.h"
#include "app/uSplash.h"
#include "base/UserDialogs.h"
#include "base/uIniOptions.h"
#include "store/EntryListModel.h"
#include "store/PinyinCorrectionStore.h"
#include "store/Sql.h"
#include "store/uWinPublic.h"
#include "store/udmMain.h"
#include "workbench/WidgetDialogs.h"
#include "workbench/entry/EntryText.h"
#include "workbench/list/ButtonColumnDelegate.h"
#include "workbench/list/EntryGridView.h"
#include "workbench/list/HeaderFilter.h"
#include "workbench/list/uNeiRong_Edit.h"
#include "workbench/pages/CompanionPages.h"
#include "workbench/preview/PrintPreview.h"
#include "workbench/review/PinyinReview.h"
#include "workbench/review/PinyinReviewModel.h"
#include "workbench/uLumo_Main.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

#include <cstdio>

namespace {

QString g_images;      // custom/pages/images
QString g_screenshots; // docs/screenshots

void settle(int ms = 300)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save(const QPixmap& picture, const QString& path)
{
    if (picture.save(path, "PNG")) {
        std::printf("wrote %s (%dx%d)\n", qPrintable(path), picture.width(), picture.height());
        return true;
    }
    std::fprintf(stderr, "lumo-screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

// Waits until the browser has finished its page (or gives up after half a minute).
void waitForPage(PageBrowser* browser)
{
    if (!browser || !browser->view())
        return;
    QEventLoop loop;
    QObject::connect(browser->view(), &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    if (browser->view()->page() && browser->view()->page()->isLoading())
        loop.exec();
    settle(1500); // let the renderer paint
}

bool copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files))
        if (!QFile::copy(file.absoluteFilePath(), to + QLatin1Char('/') + file.fileName()))
            return false;
    return true;
}

void insertEntry(TdmMain& dm, const QString& date, const QString& title, int fenLei, const QString& text)
{
    ExecuteSQL(dm.conMain, Sql::Insert, {NewRecordID(), date, title, fenLei, text});
}

// A dialog as the desktop shows it: without a window manager the caption bar is not part of the
// grab, so a plain one is drawn above it.
QPixmap withCaption(QWidget* dialog)
{
    const QPixmap body = dialog->grab();
    const int bar = 26;
    QPixmap framed(body.width() + 2, body.height() + bar + 1);
    framed.fill(QColor(0x9a, 0xa5, 0xb4));
    QPainter p(&framed);
    QLinearGradient caption(0, 0, 0, bar);
    caption.setColorAt(0, QColor(0xf4, 0xf6, 0xf9));
    caption.setColorAt(1, QColor(0xdc, 0xe2, 0xea));
    p.fillRect(1, 1, body.width(), bar - 1, caption);
    p.setPen(QColor(0x2b, 0x3a, 0x4f));
    p.drawText(QRect(10, 1, body.width() - 40, bar - 1), Qt::AlignVCenter | Qt::AlignLeft, dialog->windowTitle());
    p.drawText(QRect(body.width() - 26, 1, 20, bar - 1), Qt::AlignCenter, QStringLiteral("×"));
    p.drawPixmap(1, bar, body);
    return framed;
}

template <typename T> T* child(QWidget* window, const char* name)
{
    return window->findChild<T*>(QString::fromLatin1(name));
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumo-screenshots SOURCE_DIR APP_DIR\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString appDir = QString::fromLocal8Bit(argv[2]);
    g_images = source + QStringLiteral("/custom/pages/images");
    g_screenshots = source + QStringLiteral("/docs/screenshots");
    QDir().mkpath(g_images);
    QDir().mkpath(g_screenshots);

    InstallChineseTexts();
    WidgetDialogs dialogs;
    SetUserDialogs(&dialogs);
    PageBrowser::setEngineEnabled(true);

    // A private application folder: the build's Custom/ and empty database, a few entries.
    QTemporaryDir folder;
    if (!folder.isValid() ||
        !copyFolder(appDir + QStringLiteral("/Custom"), folder.filePath(QStringLiteral("Custom"))) ||
        !QFile::copy(appDir + QStringLiteral("/Pavex_Lumo.db"), folder.filePath(QStringLiteral("Pavex_Lumo.db")))) {
        std::fprintf(stderr, "lumo-screenshots: cannot prepare a copy of %s\n", qPrintable(appDir));
        return 1;
    }
    QFile::setPermissions(folder.filePath(QStringLiteral("Pavex_Lumo.db")), QFile::ReadOwner | QFile::WriteOwner);

    // No hover highlight in the pictures.
    QCursor::setPos(4000, 4000);
    int failures = 0;
    {
        TfrmSplash splash(folder.path());
        splash.tmr1->stop();
        splash.show();
        settle();
        failures += !save(splash.grab(), g_screenshots + QStringLiteral("/look-splash.png"));
        splash.close();
    }

    TdmMain dm;
    TdmMain::Hooks hooks;
    hooks.applySkin = [] { ApplySkin(TIniOptions::DefaultSkin()); };
    dm.DataModuleCreate(folder.path(), hooks);
    insertEntry(dm, QStringLiteral("2024-09-02"), QStringLiteral("第一单元 生字词"), 0,
                QStringLiteral("秋天,天空,一片片,大雁,飞机,树叶,黄叶"));
    insertEntry(dm, QStringLiteral("2024-09-09"), QStringLiteral("第二单元 生字词"), 0,
                QStringLiteral("葡萄,沙漠,小鸟,朋友,欢乐,尾巴"));
    insertEntry(dm, QStringLiteral("2024-09-16"), QStringLiteral("第三单元 生字词"), 0,
                QStringLiteral("春天,花朵,小草,燕子,柳树,长大,一个"));
    insertEntry(dm, QStringLiteral("2024-09-20"), QStringLiteral("多音字 第一组"), 1,
                QStringLiteral("计划,划船\r\n长大,长短,成长\r\n音乐,快乐"));

    TfrmLumo_Main window(dm, QStringLiteral("Pavex－Lumotek"));
    window.show();
    window.setGeometry(40, 40, 1000, 640);
    settle();

    auto* entryBox = child<QPlainTextEdit>(&window, "mmoMain");
    entryBox->setPlainText(QStringLiteral("春天,花朵,小草,燕子,柳树,长大,一个,\n妈妈,不是,绿色"));
    settle();
    failures += !save(window.grab(), g_screenshots + QStringLiteral("/look-main-window.png"));
    failures += !save(window.findChild<QWidget*>(QStringLiteral("pcMain"))->grab(),
                      g_images + QStringLiteral("/help-ciyu.png"));

    QWidget* grid = window.findChild<QWidget*>(QStringLiteral("grdLumo"));
    failures += !save(grid->grab(), g_images + QStringLiteral("/help-list.png"));

    // The title prompt of the save command, caught while it is open.
    QTimer::singleShot(500, [&] {
        QWidget* prompt = QApplication::activeModalWidget();
        if (!prompt) {
            ++failures;
            return;
        }
        prompt->resize(340, prompt->height());
        if (auto* edit = prompt->findChild<QLineEdit*>()) {
            edit->setText(QStringLiteral("第三单元 生字词"));
            edit->selectAll();
        }
        settle(200);
        failures += !save(withCaption(prompt), g_images + QStringLiteral("/help-save.png"));
        if (auto* input = qobject_cast<QInputDialog*>(prompt))
            input->reject();
        else
            prompt->close();
    });
    window.actSaveDataExecute(nullptr);
    settle();

    // The 多音字 tab.
    auto* tabs = window.findChild<QTabBar*>();
    tabs->setCurrentIndex(1);
    entryBox->setPlainText(QStringLiteral("计划,划船\n长大,长短,成长\n音乐,快乐"));
    settle();
    failures += !save(window.grab(), g_images + QStringLiteral("/help-duoyinzi.png"));

    // The companion tab with its start page.
    tabs->setCurrentIndex(2);
    waitForPage(window.findChild<PageBrowser*>(QStringLiteral("wbQuilmet")));
    failures += !save(window.grab(), g_screenshots + QStringLiteral("/look-companion-tab.png"));
    tabs->setCurrentIndex(0);
    settle();

    // The backstage page with the help tab.
    child<QToolButton>(&window, "rbnApplicationButton")->click();
    waitForPage(window.findChild<PageBrowser*>(QStringLiteral("wbHelp")));
    failures += !save(window.grab(), g_screenshots + QStringLiteral("/look-backstage-help.png"));
    child<QToolButton>(&window, "btnBackstageBack")->click();

    // The README's pictures of the two modes, the second with an entry's content dropped down, and the
    // edit dialog.
    tabs->setCurrentIndex(0);
    EntryText::toBox(entryBox, QStringLiteral("春天,花朵,夏天,荷花,秋天,落叶,冬天,雪花"));
    settle();
    failures += !save(window.grab(), g_screenshots + QStringLiteral("/main-ciyu.png"));
    // The line under the entry box with the warning for "、" and its mend.
    EntryText::toBox(entryBox, QStringLiteral("春天、花朵、美丽，夏天，荷花"));
    settle();
    failures += !save(child<QWidget>(&window, "grpMain")->grab(), g_screenshots + QStringLiteral("/typing-aid.png"));
    tabs->setCurrentIndex(1);
    EntryText::toBox(entryBox, QStringLiteral("长大,长短\r\n计划,划船\r\n还书,还是"));
    emit child<EntryGridView>(&window, "grdLumo")->previewColumn()->buttonClicked(0, 0);
    settle();
    // The preview is a window of its own: take the screen where the main window stands.
    failures += !save(window.screen()->grabWindow(0, window.x(), window.y(), window.width(), window.height()),
                      g_screenshots + QStringLiteral("/main-duoyinzi.png"));
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    {
        TfrmNeiRong_Edit edit(dm.entries, &window);
        edit.id = dm.entries.currentId();
        edit.show();
        settle();
        failures += !save(withCaption(&edit), g_screenshots + QStringLiteral("/edit-dialog.png"));
        edit.close();
    }
    {
        // The print preview of the word review sheet, as the 打印预览 button opens it.
        PrintPreviewDialog preview({QStringLiteral("秋天,天空,一片片,大雁,飞机,树叶,黄叶,葡萄,沙漠,小鸟,朋友,欢乐,尾巴,"
                                                  "春天,花朵,小草,燕子,柳树,长大,一个,妈妈,不是,绿色")},
                                   etCiYu, &window);
        preview.setKind(2);
        preview.resize(760, 820);
        preview.show();
        settle(800);
        failures += !save(withCaption(&preview), g_screenshots + QStringLiteral("/print-preview.png"));
        preview.close();
    }

    // The title filter of the 词语 list dropped down, narrowed by a text, on a longer list.
    insertEntry(dm, QStringLiteral("2024-10-08"), QStringLiteral("第四单元 生字词"), 0, QStringLiteral("秋天,稻子,高粱"));
    insertEntry(dm, QStringLiteral("2024-10-10"), QStringLiteral("古诗两首"), 0, QStringLiteral("山行,枫林,霜叶"));
    insertEntry(dm, QStringLiteral("2024-10-15"), QStringLiteral("第五单元 生字词"), 0, QStringLiteral("冬天,雪花,梅花"));
    insertEntry(dm, QStringLiteral("2024-10-15"), QStringLiteral("日积月累"), 0, QStringLiteral("春夏秋冬,风霜雨雪"));
    tabs->setCurrentIndex(0);
    EntryText::toBox(entryBox, QStringLiteral("秋天,稻子,高粱,冬天,雪花,梅花"));
    {
        HeaderFilter* header = child<EntryGridView>(&window, "grdLumo")->headerFilter();
        header->showFilter(EntryListModel::ColBiaoTi);
        header->popup()->containsBox()->setText(QStringLiteral("单元"));
        settle();
        failures += !save(window.screen()->grabWindow(0, window.x(), window.y(), window.width(), window.height()),
                          g_screenshots + QStringLiteral("/list-filter.png"));
        header->popup()->close();
        dm.qryModule.filter().clearColumnFilter(EntryListModel::ColBiaoTi);
    }
    {
        // The pinyin review with one remembered reading and one just typed, not yet saved.
        PinyinCorrectionStore(dm.conMain).save({{QStringLiteral("朝阳"), QStringLiteral("zhāo yáng")}});
        PinyinReviewDialog review(dm.conMain, QStringLiteral("春天,长大,银行,朝阳,音乐,快乐,重要,一场大雨,是谁,ABC"),
                                  etCiYu, &window);
        PinyinReviewModel* rows = review.rows();
        rows->setData(rows->index(8, PinyinReviewModel::ColReading), QStringLiteral("shi4 shei2"));
        review.show();
        settle();
        failures += !save(withCaption(&review), g_screenshots + QStringLiteral("/review-pinyin.png"));
        rows->clearChanges(); // closing would ask about the unsaved reading
        review.close();
    }

    SetUserDialogs(nullptr);
    return failures == 0 ? 0 : 1;
}

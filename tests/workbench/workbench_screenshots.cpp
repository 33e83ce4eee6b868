// Pictures of the workbench for docs/screenshots: the main window in the 词语 and 多音字 modes with
// a few saved entries (the second with the content preview dropped down) and the edit dialog.
//   xvfb-run -s "-screen 0 1366x768x24" workbench_screenshots OUTPUT_FOLDER
#include "base/UserDialogs.h"
#include "store/Sql.h"
#include "store/uWinPublic.h"
#include "store/udmMain.h"
#include "support/EntryDatabase.h"
#include "store/EntryListModel.h"
#include "workbench/EntryGridView.h"
#include "workbench/EntryText.h"
#include "workbench/RibbonBar.h"
#include "workbench/WidgetDialogs.h"
#include "workbench/uLumo_Main.h"
#include "workbench/uNeiRong_Edit.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

bool save(const QPixmap& picture, const QString& path)
{
    const bool ok = picture.save(path);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "could not write", qUtf8Printable(path));
    return ok;
}

void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("LUMO_NO_WEBENGINE", "1");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: workbench_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("Pavex_Lumo.db"));
    if (!dir.isValid() || !CreateEntryDatabase(db))
        return 1;
    const struct
    {
        const char* id;
        const char* riQi;
        const char* biaoTi;
        int fenLei;
        const char* content;
    } entries[] = {
        {"S1", "2024-09-02", "一年级上册 四季", 0, "春天,花朵,夏天,荷花,秋天,落叶,冬天,雪花"},
        {"S2", "2024-09-09", "第二单元 词语", 0, "学校,老师,同学,朋友,游戏,快乐"},
        {"S3", "2024-09-16", "看拼音写词语 第三周", 0, "太阳,月亮,星星,白云,小鸟,大树"},
        {"S4", "2024-09-10", "长 划 还", 1, "长大,长短\r\n计划,划船\r\n还书,还是"},
        {"S5", "2024-09-17", "第四单元 多音字", 1, "重要,重新\r\n好人,爱好\r\n睡觉,觉得"},
    };
    for (const auto& e : entries) {
        if (!InsertEntry(db, QString::fromUtf8(e.id), QString::fromUtf8(e.riQi), QString::fromUtf8(e.biaoTi), e.fenLei,
                         QString::fromUtf8(e.content)))
            return 1;
    }

    WidgetDialogs dialogs;
    SetUserDialogs(&dialogs);
    TdmMain dm;
    dm.DataModuleCreate(dir.path(), {});
    int failures = 0;
    {
        TfrmLumo_Main window(dm, QStringLiteral("Pavex Lumo - 小学语文词语与多音字练习"));
        window.show();
        settle();
        auto* box = window.findChild<QPlainTextEdit*>(QStringLiteral("mmoMain"));
        EntryText::toBox(box, QStringLiteral("春天,花朵,夏天,荷花,秋天,落叶,冬天,雪花"));
        settle();
        failures += !save(window.grab(), out.filePath(QStringLiteral("main-ciyu.png")));

        window.findChild<RibbonBar*>(QStringLiteral("rbnMain"))->setActiveTabIndex(1);
        EntryText::toBox(box, QStringLiteral("长大,长短\r\n计划,划船\r\n还书,还是"));
        auto* grid = window.findChild<EntryGridView*>(QStringLiteral("grdLumo"));
        const QRect cell = grid->visualRect(grid->model()->index(1, EntryListModel::ColNeiRongPreview));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        settle();
        // The preview is a window of its own: take the screen where the main window stands.
        QScreen* screen = window.screen();
        failures += !save(screen->grabWindow(0, window.x(), window.y(), window.width(), window.height()),
                          out.filePath(QStringLiteral("main-duoyinzi.png")));
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();

        TfrmNeiRong_Edit edit(dm.entries, &window);
        edit.id = QStringLiteral("S5");
        edit.show();
        settle();
        failures += !save(edit.grab(), out.filePath(QStringLiteral("edit-dialog.png")));
        edit.close();
    }
    SetUserDialogs(nullptr);
    return failures == 0 ? 0 : 1;
}

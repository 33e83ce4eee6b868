#include "app/UDevExpressToChinese.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

QHash<QString, QString>& resourceStrings()
{
    static QHash<QString, QString> table;
    return table;
}

// Answers for our own widgets, whatever their context. Installed before Qt's catalogues, so
// Qt's own translations are asked first and this table only fills what they do not know.
class ResourceStringTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char*, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        if (!sourceText)
            return {};
        const auto& table = resourceStrings();
        const auto found = table.constFind(QString::fromUtf8(sourceText));
        return found == table.constEnd() ? QString() : *found;
    }
    bool isEmpty() const override { return false; }
};

struct Row
{
    const char* english;
    const char* chinese;
};

// Built-in texts of our own widgets, grouped by the kind of widget that shows them. Accelerators
// are kept as a bracketed "(&X)" after the Chinese word; placeholders are kept as they are.
constexpr Row ChineseRows[] = {
    // Grid: messages, captions and the column header menu.
    {"<No data to display>", "<没有任何记录>"},
    {"Delete record?", "删除数据吗?"},
    {"Delete all selected records?", "删除所有选中的记录吗?"},
    {"Key Field not found", "Key Field not found"},
    {"Customize", "定制"},
    {"Group By Box", "显示/隐藏分组框"},
    {"Drag a column header here to group by that column", "拖动列标题到此处以按该列分组"},
    {"Sort Ascending", "升序"},
    {"Sort Descending", "降序"},
    {"Clear Sorting", "清除排序"},
    {"Group By This Field", "按此列分组"},
    {"Remove This Column", "删除此列"},
    {"Field Chooser", "列选择器"},
    {"Align Left", "左对齐"},
    {"Align Right", "右对齐"},
    {"Align Center", "居中"},
    {"Best Fit", "最佳宽度"},
    {"Best Fit (all columns)", "最佳宽度(所有列)"},
    {"Footer", "页脚"},
    {"Group Footers", "分组页脚"},
    {"None", "无"},
    {"Sum", "合计"},
    {"Min", "最小值"},
    {"Max", "最大值"},
    {"Count", "计数"},
    {"Average", "平均值"},
    // Data filters.
    {"equals", "等于"},
    {"does not equal", "不等于"},
    {"is less than", "小于"},
    {"is less than or equal to", "小于或等于"},
    {"is greater than", "大于"},
    {"is greater than or equal to", "大于或等于"},
    {"like", "类似"},
    {"not like", "不类似"},
    {"is between", "介于"},
    {"is not between", "不介于"},
    {"begins with", "起始于"},
    {"ends with", "结束于"},
    {"contains", "包含"},
    {"does not contain", "不包含"},
    {"is blank", "为空"},
    {"is not blank", "不为空"},
    {"(All)", "(全部显示)"},
    {"(Custom...)", "(定制过滤...)"},
    {"(Blanks)", "(空白)"},
    {"(NonBlanks)", "(非空白)"},
    {"Filter", "过滤"},
    {"Clear Filter", "清除过滤"},
    {"Today", "今天"},
    {"Yesterday", "昨天"},
    {"Tomorrow", "明天"},
    // Editors: buttons, clipboard menu, Boolean values, placeholders, calendar words, errors.
    {"&OK", "确定(&O)"},
    {"&Cancel", "取消(&C)"},
    {"&Close", "关闭(&C)"},
    {"&Yes", "是(&Y)"},
    {"&No", "否(&N)"},
    {"&Undo", "撤销(&U)"},
    {"&Redo", "重做(&R)"},
    {"Cu&t", "剪切(&T)"},
    {"&Copy", "复制(&C)"},
    {"&Paste", "粘贴(&P)"},
    {"&Delete", "删除(&D)"},
    {"Select &All", "全选(&A)"},
    {"True", "是"},
    {"False", "否"},
    {"(memo)", "(备注)"},
    {"(picture)", "(图片)"},
    {"Clear", "清除"},
    {"Now", "现在"},
    {"Sunday", "星期日"},
    {"Monday", "星期一"},
    {"Tuesday", "星期二"},
    {"Wednesday", "星期三"},
    {"Thursday", "星期四"},
    {"Friday", "星期五"},
    {"Saturday", "星期六"},
    {"Invalid input value. Use escape key to abandon changes", "不正确的输入值. 使用ESC键放弃改变"},
    {"Invalid input value", "不正确的输入值"},
    // Colour pickers.
    {"Button Face", "按钮表面"},
    {"Window", "窗口"},
    {"Window Text", "窗口文字"},
    {"Highlight", "高亮"},
    {"Black", "黑色"},
    {"Silver", "银色"},
    {"Blue", "蓝色"},
    {"Brown", "棕色"},
    {"White", "白色"},
    // Printing.
    {"Page Setup", "页面设置"},
    {"Print Preview", "打印预览"},
    {"Print", "打印"},
    // Navigation bar.
    {"Show More Buttons", "显示更多按钮"},
    {"Show Fewer Buttons", "显示较少按钮"},
    // Chart view: the first row keeps the English text, the second holds.
    {"Pie diagram", "饼状图"},
    {"%s for %s is %s", "%s for %s is %s"},
    {"%s for %s is %s", "%s (%s) 等于 %s"},
    // Ribbon: the quick-access toolbar's menu, the application button and the backstage view.
    {"Customize Quick Access Toolbar", "自定义快捷工具栏"},
    {"Mi&nimize the Ribbon", "最小化菜单栏"},
    {"Show Quick Access Toolbar Below the Ribbon", "在菜单栏下方显示快捷工具栏"},
    {"Show Quick Access Toolbar Above the Ribbon", "在菜单栏上方显示快捷工具栏"},
    {"&Add to Quick Access Toolbar", "添加到快捷工具栏(&A)"},
    {"&Remove from Quick Access Toolbar", "从快捷工具栏删除(&R)"},
    {"Back", "返回"},
    // Pivot grid.
    {"Grand Total", "合计"},
    {"Expand", "展开"},
    {"Collapse", "折叠"},
};

void installCatalogue(const QString& name)
{
    auto* catalogue = new QTranslator(QCoreApplication::instance());
    if (catalogue->load(QLocale(QLocale::Chinese, QLocale::China), name, QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(catalogue);
    else
        delete catalogue;
}

} // namespace

void cxSetResourceString(const QString& english, const QString& text)
{
    resourceStrings().insert(english, text);
}

QString cxGetResourceString(const QString& english)
{
    const auto& table = resourceStrings();
    const auto found = table.constFind(english);
    return found == table.constEnd() ? english : *found;
}

void InstallChineseTexts()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;

    for (const Row& row : ChineseRows)
        cxSetResourceString(QString::fromUtf8(row.english), QString::fromUtf8(row.chinese));

    // Calendar, date and number words of Qt's widgets follow the default locale.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));

    QCoreApplication::installTranslator(new ResourceStringTranslator(QCoreApplication::instance()));
    // Searched in reverse order of installation: Qt's catalogues come before our table.
    installCatalogue(QStringLiteral("qtbase"));
    installCatalogue(QStringLiteral("qtwebengine"));
}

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

// Built-in texts of our own widgets: each is asked for by a widget, through tr(), and the table holds those and
// nothing else; the toolkit's own texts come from Qt's catalogues. A new row keeps the accelerator of its English
// text as a bracketed "(&X)" after the Chinese word, and keeps its placeholders as they are.
constexpr Row ChineseRows[] = {
    // The list of saved entries when it is empty.
    {"<No data to display>", "<没有任何记录>"},
    // The header filter of the list.
    {"contains", "包含"},
    {"(All)", "(全部显示)"},
    {"(Blanks)", "(空白)"},
    {"Filter", "过滤"},
    {"Clear Filter", "清除过滤"},
    // The backstage view.
    {"Back", "返回"},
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

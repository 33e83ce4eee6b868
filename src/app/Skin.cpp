#include "app/Skin.h"

#include "store/udmMain.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStyle>
#include <QStyleFactory>

#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

// The setting names a file inside Custom/; a name that leads elsewhere is refused, not followed.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char(':'));
}

} // namespace

QString ApplySkin(const QString& name)
{
    return ApplySkin(name, AppFolder() + QStringLiteral("Custom/"));
}

QString ApplySkin(const QString& name, const QString& customFolder)
{
    if (!isPlainFileName(name))
        fail(QStringLiteral("主题文件名“%1”无效：它必须是 Custom 文件夹中的一个文件名。").arg(name));

    QString folder = customFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString path = folder + name;
    const QString shown = QFileInfo(path).absoluteFilePath();

    QFile file(path);
    if (!QFileInfo(path).isFile())
        fail(QStringLiteral("找不到主题文件“%1”。").arg(shown));
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("无法打开主题文件“%1”：%2").arg(shown, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("无法读取主题文件“%1”：%2").arg(shown, file.errorString()));

    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString sheet = decoder(bytes);
    if (decoder.hasError())
        fail(QStringLiteral("主题文件“%1”不是 UTF-8 文本。").arg(shown));
    if (sheet.startsWith(QChar(0xFEFF)))
        sheet.remove(0, 1);

    // The theme paints on top of Fusion, which looks the same on every desktop.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    qApp->setStyleSheet(sheet);
    return name;
}

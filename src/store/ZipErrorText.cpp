#include "store/ZipErrorText.h"

#include "base/platform/PosixFiles.h"

#include <zip.h>

namespace {
QString sentence(int zipCode)
{
    switch (zipCode) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("这个文件不是 zip 备份文件，或者已经损坏。");
    case ZIP_ER_INCONS:
        return QStringLiteral("备份文件的结构前后不一致，已经损坏。");
    case ZIP_ER_CRC:
        return QStringLiteral("备份文件中的数据与校验值不符，已经损坏。");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("备份文件中的压缩数据已经损坏。");
    case ZIP_ER_EOF:
        return QStringLiteral("备份文件不完整，可能没有复制完或已经损坏。");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("这是分卷的 zip 文件，无法读取。");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("备份文件使用了本程序不支持的压缩方式。");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("备份文件设有密码，无法读取。");
    case ZIP_ER_NOENT:
        return QStringLiteral("文件不存在。");
    case ZIP_ER_EXISTS:
        return QStringLiteral("文件已经存在。");
    case ZIP_ER_OPEN:
        return QStringLiteral("无法打开文件。");
    case ZIP_ER_TMPOPEN:
        return QStringLiteral("无法建立临时文件。");
    case ZIP_ER_READ:
        return QStringLiteral("读取文件时出错。");
    case ZIP_ER_WRITE:
        return QStringLiteral("写入文件时出错，磁盘可能已满。");
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        return QStringLiteral("在文件中定位时出错。");
    case ZIP_ER_CLOSE:
        return QStringLiteral("无法写完文件。");
    case ZIP_ER_RENAME:
        return QStringLiteral("无法把临时文件改成要保存的文件名。");
    case ZIP_ER_REMOVE:
        return QStringLiteral("无法删除文件。");
    case ZIP_ER_MEMORY:
        return QStringLiteral("内存不足。");
    case ZIP_ER_RDONLY:
        return QStringLiteral("文件只能读取，不能写入。");
    default:
        // Codes that only a fault of this program can cause.
        return QStringLiteral("处理 zip 文件时出现内部错误（代码 %1）。").arg(zipCode);
    }
}
} // namespace

QString ZipErrorText(int zipCode, int systemError)
{
    QString text = sentence(zipCode);
    if (systemError == 0)
        return text;
    text.chop(1);
    return text + QStringLiteral("（%1）。").arg(SystemErrorText(systemError));
}

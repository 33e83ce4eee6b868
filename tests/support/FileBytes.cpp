/*
 * Whole-file reads and writes for byte comparisons in tests; a failed read yields a marker rather
 * than empty bytes, and a failed write fails the test through gtest.
 */
#include "support/FileBytes.h"

#include <QFile>

#include <gtest/gtest.h>

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

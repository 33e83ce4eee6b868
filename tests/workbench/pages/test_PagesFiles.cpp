// The help and companion pages as the build ships them in Custom/: single-file web archives with
// CR LF line ends, every picture and style sheet embedded, no address of a real third party.

#include "workbench/pages/CompanionPages.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct Page
{
    const char* file;
    const char* title;
    int pictures; // at least this many embedded pictures
};

const Page Pages[] = {
    {"Help.mht", "Lumo 使用说明", 6},
    {"Introduction_Quilmet.mht", "Quilmet 软件介绍", 0},
    {"Quilmet_GL.mht", "Quilmet 学习方法", 0},
    {"Quilmet_ShiZhan.mht", "Quilmet 实战交流", 0},
    {"Contact.mht", "联系方式", 0},
};

struct Part
{
    QByteArray type;
    QByteArray location;
    QByteArray encoding;
    QByteArray body;
};

QByteArray header(const QByteArray& head, const char* name)
{
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith(QByteArray(name).toLower() + ':'))
            return trimmed.mid(int(std::strlen(name)) + 1).trimmed();
    }
    return {};
}

QByteArray decodeQuotedPrintable(const QByteArray& text)
{
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '=') {
            out += c;
            continue;
        }
        if (text.mid(i + 1, 2) == "\r\n") {
            i += 2; // soft line break
            continue;
        }
        out += char(text.mid(i + 1, 2).toInt(nullptr, 16));
        i += 2;
    }
    return out;
}

// The parts of a multipart/related archive, split at its boundary.
std::vector<Part> partsOf(const QByteArray& archive, QByteArray* boundaryOut)
{
    const QRegularExpression boundaryRe(QStringLiteral("boundary=\"([^\"]+)\""));
    const QRegularExpressionMatch match = boundaryRe.match(QString::fromLatin1(archive.left(1000)));
    if (!match.hasMatch())
        return {};
    const QByteArray boundary = "--" + match.captured(1).toLatin1();
    *boundaryOut = boundary;
    std::vector<Part> parts;
    int from = archive.indexOf(boundary + "\r\n");
    while (from >= 0) {
        const int start = from + boundary.size() + 2;
        const int next = archive.indexOf("\r\n" + boundary, start);
        if (next < 0)
            break;
        const QByteArray piece = archive.mid(start, next - start);
        const int split = piece.indexOf("\r\n\r\n");
        Part part;
        const QByteArray head = piece.left(split);
        part.type = header(head, "Content-Type");
        part.location = header(head, "Content-Location");
        part.encoding = header(head, "Content-Transfer-Encoding");
        const QByteArray body = piece.mid(split + 4);
        part.body = part.encoding == "base64" ? QByteArray::fromBase64(body) : decodeQuotedPrintable(body);
        parts.push_back(part);
        from = archive.indexOf(boundary + "\r\n", next + 2);
    }
    return parts;
}

} // namespace

TEST(PagesFiles, EachPageIsOneArchiveWithEverythingItShows)
{
    for (const Page& page : Pages) {
        SCOPED_TRACE(page.file);
        QFile file(QStringLiteral(LUMO_APP_DIR "/Custom/") + QString::fromUtf8(page.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "built into the application folder";
        const QByteArray archive = file.readAll();

        // CR LF line ends throughout: no bare LF, no bare CR.
        EXPECT_EQ(archive.count("\r\n"), archive.count('\n'));
        EXPECT_EQ(archive.count("\r\n"), archive.count('\r'));

        QByteArray boundary;
        const std::vector<Part> parts = partsOf(archive, &boundary);
        ASSERT_FALSE(parts.empty());
        EXPECT_TRUE(archive.trimmed().endsWith(boundary + "--")) << "closed archive";
        const Part& html = parts.front();
        EXPECT_TRUE(html.type.startsWith("text/html"));
        // Where the page says it lives is where the browser takes its links back to its file.
        EXPECT_EQ(html.location, QByteArray(PageArchiveBase) + page.file);
        const QString text = QString::fromUtf8(html.body);
        EXPECT_TRUE(text.contains(QStringLiteral("<title>%1</title>").arg(QString::fromUtf8(page.title))));

        // Every relative reference of the page has its part, and each picture is a picture.
        const QByteArray base = html.location.left(html.location.lastIndexOf('/') + 1);
        const QRegularExpression referenceRe(QStringLiteral("(?:src|href)=\"([^\"#:]+)\""));
        int pictures = 0;
        for (auto it = referenceRe.globalMatch(text); it.hasNext();) {
            const QByteArray reference = it.next().captured(1).toUtf8();
            SCOPED_TRACE(reference.toStdString());
            const auto found =
                std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return p.location == base + reference; });
            ASSERT_NE(found, parts.end()) << "not embedded";
            if (found->type.startsWith("image/")) {
                EXPECT_FALSE(QImage::fromData(found->body).isNull());
                ++pictures;
            }
        }
        EXPECT_GE(pictures, page.pictures);

        // The only web addresses: the archive's own locations and example.com.
        const QRegularExpression addressRe(QStringLiteral("https?://([^/\"'<> ]+)"));
        QString shown;
        for (const Part& part : parts)
            shown += QString::fromLatin1(part.location) + QLatin1Char('\n') +
                     (part.type.startsWith("image/") ? QString() : QString::fromUtf8(part.body));
        for (auto it = addressRe.globalMatch(shown); it.hasNext();) {
            const QString host = it.next().captured(1);
            EXPECT_TRUE(host == QLatin1String("lumo.invalid") || host == QLatin1String("example.com") ||
                        host.endsWith(QLatin1String(".example.com")))
                << host.toStdString();
        }
    }
}

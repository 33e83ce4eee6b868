// lumo-worksheet --model words|polyphonic --kind N --input FILE --output OUT.docx|OUT.pdf [--format docx|pdf]
//                [--database DB] [--box 12|15|18] [--guide tian|mi] [--band plain|lines] [--copies 1-6]
//                [--name-line] [--subtitle TEXT] [--shuffle SEED] [--answers]
// Writes one worksheet from a UTF-8 word list with the same exporter as the window's export commands.
#include "base/platform/SiblingProgram.h"
#include "document/ExportError.h"
#include "pinyin/PinyinCorrections.h"
#include "pinyin/PinyinCorrectionTable.h"
#include "store/PinyinCorrectionFile.h"
#include "worksheets/GridStyle.h"
#include "worksheets/HandOut.h"
#include "worksheets/SheetKind.h"
#include "worksheets/SheetRequest.h"
#include "worksheets/WordListParser.h"
#include "worksheets/Worksheets.h"
#include "worksheets/uCLS_Export.h"

#include <QByteArray>
#include <QFile>
#ifdef LUMO_WORKSHEET_PAGES
#include <QGuiApplication>
#endif
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iterator>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// "  words:      kind 0 根据拼音写汉字, 1 …", a line for each model, from the table of the sheets.
QString kindLines()
{
    QString lines;
    for (const WorksheetModel& model : WorksheetModels()) {
        QString line = QStringLiteral("  %1:").arg(QString::fromUtf16(model.name)).leftJustified(14) + u"kind "_s;
        const int start = static_cast<int>(line.size());
        QStringList sheets;
        for (const SheetKindInfo& sheet : SheetKinds()) {
            if (sheet.model == model.type) {
                sheets << QStringLiteral("%1 %2%3")
                              .arg(sheet.number)
                              .arg(QString::fromUtf16(sheet.title),
                                   IsGridSheet(sheet.kind) ? u" (田字格)"_s : QString());
            }
        }
        // Three sheets to a line.
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            if (i > 0)
                line += i % 3 == 0 ? u",\n"_s + QString(start - 5, u' ') : u", "_s;
            line += sheets.at(i);
        }
        lines += line + u'\n';
    }
    return lines;
}

void usage(std::FILE* to)
{
    std::fputs("usage: lumo-worksheet --model words|polyphonic --kind N --input FILE --output OUT.docx|OUT.pdf\n"
               "                      [--format docx|pdf] [--database DB] [--box 12|15|18] [--guide tian|mi]\n"
               "                      [--band plain|lines] [--copies 1-6]\n"
               "                      [--name-line] [--subtitle TEXT] [--shuffle SEED] [--answers]\n",
               to);
    std::fputs(kindLines().toUtf8().constData(), to);
    std::fputs("FILE is UTF-8 text; the output is replaced only when the worksheet is complete.\n"
               "An output ending in .pdf is a PDF drawn by Lumo itself (no office suite needed), any other a Word\n"
               "document (.docx); --format says which whatever the name.\n"
               "--database DB uses the readings remembered in the entry database DB (opened read-only).\n"
               "--box sets the writing boxes of kinds 3 and 4 of words in millimetres (default 15).\n"
               "--guide mi draws the diagonals in every box too (米字格); tian (the default) only the centre\n"
               "lines (田字格).\n"
               "--band lines writes their pinyin on four lines (四线三格); plain (the default) without lines.\n"
               "--copies N gives each character of 生字描红 (kind 4 of words) N grey copies to trace, 1 to 6\n"
               "(default 3).\n"
               "Ready to hand out, each off unless given:\n"
               "  --name-line      the line 姓名＿＿＿ 班级＿＿＿ 日期＿＿＿ under the title (看拼音写词语 shows it\n"
               "                   in place of its own 姓名＿＿＿ 日期＿＿＿)\n"
               "  --subtitle TEXT  TEXT under the title, as the title of the saved entry is in the window\n"
               "  --shuffle SEED   the rows in the order that SEED, a whole number from 0 to 999999, gives: the\n"
               "                   words, or the polyphonic lines each with its example words; the sheet shows\n"
               "                   顺序编号 SEED in small print, and the same SEED gives the same order again\n"
               "  --answers        the review sheet of the same rows in the same order on the pages after the\n"
               "                   test: kind 2 after kinds 0, 1 and 3 of words, kind 1 after kind 0 of\n"
               "                   polyphonic; it does nothing for those review sheets and for 生字描红, which\n"
               "                   show their answers\n",
               to);
}

void complain(const QString& message)
{
    const QByteArray text = QStringLiteral("lumo-worksheet: %1\n").arg(message).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
}

int badArguments(const QString& message)
{
    complain(message);
    usage(stderr);
    return kExitUsage;
}

// --format when given; otherwise a name ending in .pdf asks for a PDF and any other for a .docx.
std::optional<DocumentFormat> outputFormat(const QString& output, const QString& format, bool haveFormat)
{
    if (haveFormat) {
        if (format == u"docx")
            return DocumentFormat::Docx;
        if (format == u"pdf")
            return DocumentFormat::Pdf;
        return std::nullopt;
    }
    return output.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? DocumentFormat::Pdf : DocumentFormat::Docx;
}

std::optional<int> parseKind(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || text.trimmed() != text)
        return std::nullopt;
    return value;
}

#ifndef LUMO_WORKSHEET_PAGES
// Becomes lumo-worksheet-pages, beside this program, with the same arguments; returns only when that fails.
int runPagesProgram(char* argv[])
{
    char path[PATH_MAX];
    if (!SiblingProgramPath("lumo-worksheet-pages", path)) {
        complain(QStringLiteral("找不到 lumo-worksheet-pages 所在的文件夹。"));
        return kExitFailure;
    }
    execv(path, argv);
    complain(
        QStringLiteral("无法启动 %1：%2").arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno))));
    return kExitFailure;
}
#endif
} // namespace

int main(int argc, char* argv[])
{
    QString model;
    QString kindText;
    QString input;
    QString output;
    QString format;
    QString database;
    QString box;
    QString band;
    QString guide;
    QString copies;
    bool haveBox = false, haveBand = false, haveGuide = false, haveCopies = false;
    QString subtitle;
    QString seed;
    bool haveSubtitle = false, haveSeed = false, nameLine = false, answers = false;
    bool haveModel = false, haveKind = false, haveInput = false, haveOutput = false, haveFormat = false,
         haveDatabase = false;

    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"--help" || arg == u"-h") {
            usage(stdout);
            return 0;
        }
        if (arg == u"--name-line" || arg == u"--answers") {
            bool& flag = arg == u"--name-line" ? nameLine : answers;
            if (flag)
                return badArguments(QStringLiteral("%1 given twice").arg(arg));
            flag = true;
            continue;
        }
        struct Option
        {
            const char16_t* name;
            QString* value;
            bool* seen;
        };
        const Option options[] = {{u"--model", &model, &haveModel},    {u"--kind", &kindText, &haveKind},
                                  {u"--input", &input, &haveInput},    {u"--output", &output, &haveOutput},
                                  {u"--format", &format, &haveFormat}, {u"--database", &database, &haveDatabase},
                                  {u"--box", &box, &haveBox},          {u"--band", &band, &haveBand},
                                  {u"--guide", &guide, &haveGuide},    {u"--subtitle", &subtitle, &haveSubtitle},
                                  {u"--shuffle", &seed, &haveSeed},    {u"--copies", &copies, &haveCopies}};
        bool matched = false;
        for (const Option& option : options) {
            const QString name = QString::fromUtf16(option.name);
            QString value;
            if (arg == name) {
                if (i + 1 >= argc)
                    return badArguments(QStringLiteral("%1 needs a value").arg(name));
                value = QString::fromLocal8Bit(argv[++i]);
            } else if (arg.startsWith(name + u'=')) {
                value = arg.mid(name.size() + 1);
            } else {
                continue;
            }
            if (*option.seen)
                return badArguments(QStringLiteral("%1 given twice").arg(name));
            *option.seen = true;
            *option.value = value;
            matched = true;
            break;
        }
        if (!matched)
            return badArguments(QStringLiteral("unexpected argument '%1'").arg(arg));
    }
    if (!haveModel || !haveKind || !haveInput || !haveOutput)
        return badArguments(QStringLiteral("--model, --kind, --input and --output are all required"));

    const WorksheetModel* const sheetModel = FindWorksheetModel(model);
    if (!sheetModel)
        return badArguments(QStringLiteral("--model must be 'words' or 'polyphonic', not '%1'").arg(model));
    const std::optional<int> number = parseKind(kindText);
    const std::optional<SheetKind> sheetKind = number ? FindSheetKind(sheetModel->type, *number) : std::nullopt;
    if (!sheetKind) {
        return badArguments(QStringLiteral("--kind must be a number from 0 to %1 for --model %2, not '%3'")
                                .arg(sheetModel->highestKind)
                                .arg(model, kindText));
    }
    GridStyle gridStyle;
    if (haveBox) {
        const std::optional<int> size = ParseGridBox(box);
        if (!size)
            return badArguments(QStringLiteral("--box must be 12, 15 or 18, not '%1'").arg(box));
        gridStyle.box = *size;
    }
    if (haveBand) {
        const std::optional<PinyinBand> chosen = ParsePinyinBand(band);
        if (!chosen)
            return badArguments(QStringLiteral("--band must be 'plain' or 'lines', not '%1'").arg(band));
        gridStyle.band = *chosen;
    }
    if (haveGuide) {
        const std::optional<BoxGuides> chosen = ParseBoxGuides(guide);
        if (!chosen)
            return badArguments(QStringLiteral("--guide must be 'tian' or 'mi', not '%1'").arg(guide));
        gridStyle.guides = *chosen;
    }
    if (haveCopies) {
        const std::optional<int> chosen = ParseTracingCopies(copies);
        if (!chosen) {
            return badArguments(QStringLiteral("--copies must be a whole number from %1 to %2, not '%3'")
                                    .arg(GridStyle::MinCopies)
                                    .arg(GridStyle::MaxCopies)
                                    .arg(copies));
        }
        gridStyle.copies = *chosen;
    }
    HandOutOptions handOut;
    handOut.nameLine = nameLine;
    handOut.subtitle = subtitle;
    handOut.answers = answers;
    if (haveSeed) {
        handOut.shuffleSeed = HandOut::ParseSeed(seed);
        if (!handOut.shuffleSeed) {
            return badArguments(QStringLiteral("--shuffle must be a whole number from 0 to %1, not '%2'")
                                    .arg(HandOut::MaxSeed)
                                    .arg(seed));
        }
    }
    if (input.isEmpty() || output.isEmpty())
        return badArguments(QStringLiteral("--input and --output must name files"));
    const std::optional<DocumentFormat> documentFormat = outputFormat(output, format, haveFormat);
    if (!documentFormat)
        return badArguments(QStringLiteral("--format must be 'docx' or 'pdf', not '%1'").arg(format));
#ifdef LUMO_WORKSHEET_PAGES
    std::optional<QGuiApplication> gui;
#endif
    // The PDF is drawn with Qt's fonts and painter, which need a GUI application but no screen; the writing
    // grids ask its font database for their pinyin face. Only lumo-worksheet-pages has them: this program hands
    // such a sheet over to it, so that a .docx never waits for Qt Gui to load.
    if (*documentFormat == DocumentFormat::Pdf || IsGridSheet(*sheetKind)) {
#ifdef LUMO_WORKSHEET_PAGES
        // Qt's own notes about the platform (no runtime folder and the like) are no business of the caller.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        gui.emplace(argc, argv);
#else
        return runPagesProgram(argv);
#endif
    }

    QFile file(input);
    if (!file.open(QIODevice::ReadOnly)) {
        complain(QStringLiteral("无法读取输入文件“%1”：%2").arg(input, file.errorString()));
        return kExitFailure;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        complain(QStringLiteral("无法读取输入文件“%1”：%2").arg(input, file.errorString()));
        return kExitFailure;
    }
    QStringDecoder decoder(QStringDecoder::Utf8); // drops a leading byte-order mark
    const QString raw = decoder.decode(bytes);
    if (decoder.hasError()) {
        complain(QStringLiteral("输入文件“%1”不是有效的 UTF-8 文本。").arg(input));
        return kExitFailure;
    }
    // The lines of the file become the lines of the entry box: joined by CR LF, no break after the last.
    const QString entryText = WordListParser::splitLines(raw).join(QStringLiteral("\r\n"));
    if (NothingToExport(entryText, sheetModel->type)) {
        complain(NothingToExportText());
        return kExitFailure;
    }

    PinyinCorrections corrections;
    if (haveDatabase) {
        PinyinCorrectionTable readings;
        std::string error;
        if (!PinyinCorrectionFile::load(QFile::encodeName(database).toStdString(), readings, error)) {
            complain(QString::fromStdString(error));
            return kExitFailure;
        }
        corrections = PinyinCorrections(std::move(readings));
    }

    SheetRequest request;
    request.entryText = entryText;
    request.kind = *sheetKind;
    request.corrections = &corrections;
    request.gridStyle = gridStyle;
    request.handOut = handOut;
    request.format = *documentFormat;
    request.outputPath = output;
    try {
        makeSheet(request);
    } catch (const ExportError& error) {
        complain(error.text());
        return kExitFailure;
    } catch (const std::exception& error) {
        complain(QString::fromUtf8(error.what()));
        return kExitFailure;
    }
    return 0;
}

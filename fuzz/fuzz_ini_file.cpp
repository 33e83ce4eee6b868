// The settings file: arbitrary bytes as the file, then a few writes decoded from the input, then a save. A fresh
// reader of the saved file must see every accepted write, every other key as it was, and the very bytes saved.
#include "FuzzSupport.h"

#include "base/IniFile.h"

#include <QFile>

#include <map>
#include <utility>
#include <vector>

namespace {

const QString Missing = QStringLiteral("\u0001missing");

// Names that the settings of the program use, in a few spellings, so that writes meet existing sections and keys.
const QString NamePool[] = {
    QStringLiteral("System"), QStringLiteral("const"), QStringLiteral(" Const "), QStringLiteral("Skin"),
    QStringLiteral("NianJi"), QStringLiteral("XueQi"), QStringLiteral("设置"),    QStringLiteral(""),
    QStringLiteral("a b"),    QStringLiteral("x;y"),
};

QString trimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString trimBlanks(const QString& text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\v'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Section and key names that look present in the file, read roughly (UTF-8 or UTF-16 LE); rough is enough, as
// every candidate is only asked before and after.
void gatherNames(const QByteArray& bytes, QStringList& sections, QStringList& keys)
{
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            text.append(QChar(char16_t(quint8(bytes[i]) | quint8(bytes[i + 1]) << 8)));
    } else {
        text = QString::fromUtf8(bytes);
    }
    for (const QString& raw : text.split(u'\n')) {
        QString line = trimBlanks(raw);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            if (sections.size() < 12)
                sections.append(trimBlanks(line.mid(1, close < 0 ? -1 : close - 1)));
        } else if (const qsizetype equals = line.indexOf(u'='); equals >= 0 && keys.size() < 12) {
            keys.append(trimBlanks(line.left(equals)));
        }
    }
}

QString pickName(fuzz::InputReader& input, const QStringList& found)
{
    const std::uint8_t choice = input.byte();
    if (choice < 96 && !found.isEmpty())
        return found.at(choice % found.size());
    if (choice < 192)
        return NamePool[choice % std::size(NamePool)];
    return input.utf16(input.byte() % 12);
}

// Section and key as the file compares them: spaces around dropped, case folded.
using NameKey = std::pair<QString, QString>;
NameKey nameKey(const QString& section, const QString& key)
{
    return {trimSpaces(section).toCaseFolded(), trimSpaces(key).toCaseFolded()};
}

struct Written
{
    QString section;
    QString key;
    QString value;
    bool isInteger = false;
    qint32 integer = 0;
};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly), "cannot read the saved file");
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString path = fuzz::scratchFolder() + QStringLiteral("/Lumo.ini");

    fuzz::InputReader input(data, size);
    const std::size_t fileSize = input.byte() | std::size_t(input.byte()) << 8;
    const QByteArray fileBytes = input.bytes(fileSize);
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the file");
        FUZZ_CHECK(file.write(fileBytes) == fileBytes.size(), "cannot write the file");
    }

    QStringList sections;
    QStringList keys;
    gatherNames(fileBytes, sections, keys);

    IniFile ini(path);
    FUZZ_CHECK(ini.loadError().isEmpty(), "a readable file reported a load error");
    FUZZ_CHECK(ini.toBytes() == fileBytes, "an unchanged file does not give back its bytes");

    // Every pair asked about, with its value before the writes.
    std::map<NameKey, std::pair<NameKey, QString>> before;
    const auto remember = [&](const QString& section, const QString& key) {
        const NameKey id = nameKey(section, key);
        if (before.find(id) == before.end())
            before.emplace(id, std::make_pair(NameKey{section, key}, ini.readString(section, key, Missing)));
    };
    for (const QString& section : std::as_const(sections)) {
        for (const QString& key : std::as_const(keys))
            remember(section, key);
    }

    std::map<NameKey, Written> written;
    for (int op = 0; op < 4 && !input.atEnd(); ++op) {
        const std::uint8_t kind = input.byte();
        Written w;
        w.section = pickName(input, sections);
        w.key = pickName(input, keys);
        remember(w.section, w.key);
        w.isInteger = kind & 1;
        if (w.isInteger) {
            w.integer = qint32(quint32(input.byte()) | quint32(input.byte()) << 8 | quint32(input.byte()) << 16 |
                               quint32(input.byte()) << 24);
        } else {
            w.value = input.utf16(input.byte() % 48);
        }
        try {
            if (w.isInteger)
                ini.writeInteger(w.section, w.key, w.integer);
            else
                ini.writeString(w.section, w.key, w.value);
            written[nameKey(w.section, w.key)] = w;
        } catch (const IniFile::Error&) {
            // Refused: names or values one line cannot hold. The file must not have changed for it.
        }
    }

    try {
        ini.updateFile();
    } catch (const IniFile::Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        FUZZ_CHECK(false, "updateFile failed");
    }
    const QByteArray saved = readFile(path);
    FUZZ_CHECK(saved == ini.toBytes(), "the saved file differs from toBytes()");
    if (written.empty())
        FUZZ_CHECK(saved == fileBytes, "a file without writes changed");

    const IniFile reloaded(path);
    FUZZ_CHECK(reloaded.toBytes() == saved, "the reloaded file does not give back the saved bytes");
    for (const auto& [id, w] : written) {
        if (w.isInteger) {
            FUZZ_CHECK(reloaded.readInteger(w.section, w.key, ~w.integer) == w.integer,
                       "an integer does not read back");
        } else {
            const QString value = reloaded.readString(w.section, w.key, Missing);
            if (w.value.size() <= IniFile::MaxValueLength)
                FUZZ_CHECK(value == w.value, "a written value does not read back");
        }
    }
    for (const auto& [id, asked] : before) {
        if (written.count(id))
            continue;
        const QString value = reloaded.readString(asked.first.first, asked.first.second, Missing);
        FUZZ_CHECK(value == asked.second, "a key that was not written reads differently after the save");
    }
    return 0;
}
